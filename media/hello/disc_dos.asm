; DISC.COM: a small DOS program that reads a disc. Its command tail names a
; file on a drive (D:\README.TXT); it writes DISC.TXT into its current
; directory: the drive's volume label on the first line, then the file's
; bytes, then a line "END". Exits with code 1 when something fails.
; Build: nasm -f bin -o DISC.COM disc_dos.asm

        org     100h

start:
        call    read_command_tail

        mov     ah, 3Ch                 ; create DISC.TXT
        xor     cx, cx
        mov     dx, out_name
        int     21h
        jc      failed
        mov     [out_handle], ax

        call    write_label

        mov     ah, 3Dh                 ; open the file on the disc, reading
        xor     al, al
        mov     dx, [path]
        int     21h
        jc      failed
        mov     [in_handle], ax
        call    copy_input
        jc      failed
        mov     cx, end_mark_length
        mov     dx, end_mark
        call    write_output
        mov     ah, 3Eh
        mov     bx, [out_handle]
        int     21h
        mov     ax, 4C00h
        int     21h

failed:
        mov     ax, 4C01h
        int     21h

out_name        db      'DISC.TXT', 0
end_mark        db      'END', 13, 10
end_mark_length equ     $ - end_mark

%include "disc_files.inc"
