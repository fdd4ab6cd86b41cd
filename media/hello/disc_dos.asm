; DISC.COM: a small DOS program that reads a disc. Its command tail names a
; file on a drive (D:\README.TXT); it writes DISC.TXT into its current
; directory: the drive's volume label on the first line, then the file's
; bytes, then a line "END". Exits with code 1 when something fails.
; Build: nasm -f bin -o DISC.COM disc_dos.asm

        org     100h

start:
        mov     si, 81h                 ; the command tail, after its length
skip_blanks:
        lodsb
        cmp     al, ' '
        je      skip_blanks
        dec     si
        mov     [path], si
find_end:                               ; the name ends at the CR
        lodsb
        cmp     al, 13
        jne     find_end
        mov     byte [si - 1], 0

        mov     si, [path]              ; "X:\*.*" for the drive's label
        mov     al, [si]
        mov     [pattern], al

        mov     ah, 3Ch                 ; create DISC.TXT
        xor     cx, cx
        mov     dx, out_name
        int     21h
        jc      failed
        mov     [out_handle], ax

        mov     ah, 1Ah                 ; the find calls' transfer area
        mov     dx, dta
        int     21h
        mov     ah, 4Eh                 ; find the volume label entry
        mov     cx, 08h
        mov     dx, pattern
        int     21h
        jc      no_label
        mov     di, dta + 1Eh           ; its name, up to the NUL
        xor     cx, cx
label_length:
        cmp     byte [di], 0
        je      write_label
        inc     di
        inc     cx
        jmp     label_length
write_label:
        mov     ah, 40h
        mov     bx, [out_handle]
        mov     dx, dta + 1Eh
        int     21h
no_label:
        call    write_line_end

        mov     ah, 3Dh                 ; open the file on the disc, reading
        xor     al, al
        mov     dx, [path]
        int     21h
        jc      failed
        mov     [in_handle], ax
copy:
        mov     ah, 3Fh
        mov     bx, [in_handle]
        mov     cx, 512
        mov     dx, buffer
        int     21h
        jc      failed
        or      ax, ax
        jz      copied
        mov     cx, ax
        mov     ah, 40h
        mov     bx, [out_handle]
        mov     dx, buffer
        int     21h
        jc      failed
        jmp     copy
copied:
        mov     ah, 40h
        mov     bx, [out_handle]
        mov     cx, end_mark_length
        mov     dx, end_mark
        int     21h
        mov     ah, 3Eh
        mov     bx, [out_handle]
        int     21h
        mov     ax, 4C00h
        int     21h

failed:
        mov     ax, 4C01h
        int     21h

write_line_end:
        mov     ah, 40h
        mov     bx, [out_handle]
        mov     cx, 2
        mov     dx, line_end
        int     21h
        ret

out_name        db      'DISC.TXT', 0
pattern         db      'D:\*.*', 0
line_end        db      13, 10
end_mark        db      'END', 13, 10
end_mark_length equ     $ - end_mark
path            dw      0
out_handle      dw      0
in_handle       dw      0
dta             times 128 db 0
buffer          times 512 db 0
