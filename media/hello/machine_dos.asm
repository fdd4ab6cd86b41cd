; MACHINE.COM: a small DOS program that says what machine DOSBox gives it.
; It writes MACHINE.TXT into its current directory, two lines:
;   "VGA: yes" when the video BIOS answers the VGA display-combination call
;   (int 10h, AX=1A00h), "VGA: no" on an older card (CGA, EGA, Hercules);
;   "Extended memory: N KB", the extended memory the BIOS keeps in CMOS
;   (registers 30h and 31h), which follows DOSBox's memory size.
; Build: nasm -f bin -o MACHINE.COM machine_dos.asm

        org     100h

start:
        mov     ax, 1A00h               ; read the display combination
        int     10h
        cmp     al, 1Ah                 ; only a VGA BIOS knows the call
        jne     no_vga
        mov     word [vga_text], vga_yes
        mov     word [vga_size], vga_yes_length
no_vga:
        mov     al, 31h                 ; the extended memory size, high byte
        out     70h, al
        in      al, 71h
        mov     ah, al
        mov     al, 30h                 ; and low byte
        out     70h, al
        in      al, 71h
        ; AX holds the size in KB: written in decimal, from the last digit
        mov     di, number_end
        mov     bx, 10
next_digit:
        xor     dx, dx
        div     bx
        add     dl, '0'
        dec     di
        mov     [di], dl
        test    ax, ax
        jnz     next_digit
        mov     [number_start], di

        mov     ah, 3Ch                 ; create (or truncate) the file
        xor     cx, cx
        mov     dx, file_name
        int     21h
        jc      failed
        mov     bx, ax

        mov     ah, 40h                 ; the VGA line
        mov     cx, [vga_size]
        mov     dx, [vga_text]
        int     21h
        jc      failed
        mov     ah, 40h                 ; the memory line up to its number
        mov     cx, memory_length
        mov     dx, memory_line
        int     21h
        jc      failed
        mov     ah, 40h                 ; the number
        mov     dx, [number_start]
        mov     cx, number_end
        sub     cx, dx
        int     21h
        jc      failed
        mov     ah, 40h                 ; and its unit
        mov     cx, unit_length
        mov     dx, unit
        int     21h
        jc      failed

        mov     ah, 3Eh
        int     21h
        mov     ax, 4C00h
        int     21h

failed:
        mov     ax, 4C01h
        int     21h

file_name       db      'MACHINE.TXT', 0
vga_no          db      'VGA: no', 13, 10
vga_no_length   equ     $ - vga_no
vga_yes         db      'VGA: yes', 13, 10
vga_yes_length  equ     $ - vga_yes
vga_text        dw      vga_no
vga_size        dw      vga_no_length
memory_line     db      'Extended memory: '
memory_length   equ     $ - memory_line
unit            db      ' KB', 13, 10
unit_length     equ     $ - unit
number_start    dw      0
digits          times 6 db 0
number_end:
