; READDISC.COM: copies D:\DATA.TXT, the first 256 bytes of it, into
; FROMDISC.TXT in its current directory, so a test sees what DOS read from
; the disc in drive D:.
; Build: nasm -f bin -o READDISC.COM read_disc.asm

        org     100h

start:
        mov     ax, 3D00h               ; open the disc's file for reading
        mov     dx, disc_file
        int     21h
        jc      failed
        mov     bx, ax
        mov     ah, 3Fh                 ; read it
        mov     cx, 256
        mov     dx, buffer
        int     21h
        jc      failed
        mov     [length], ax
        mov     ah, 3Eh
        int     21h

        mov     ah, 3Ch                 ; and write what was read
        xor     cx, cx
        mov     dx, copy_file
        int     21h
        jc      failed
        mov     bx, ax
        mov     ah, 40h
        mov     cx, [length]
        mov     dx, buffer
        int     21h
        jc      failed
        mov     ah, 3Eh
        int     21h
        mov     ax, 4C00h
        int     21h

failed:
        mov     ax, 4C01h
        int     21h

disc_file       db      'D:\DATA.TXT', 0
copy_file       db      'FROMDISC.TXT', 0
length          dw      0
buffer          times 256 db 0
