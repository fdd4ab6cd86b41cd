; SWAP.COM: a small DOS program that waits for the second disc of a set.
; Its command tail names a file that only that disc holds (D:\DISC2.TXT).
; It writes FIRST.TXT into its current directory with the drive's volume
; label as it starts, then tries to open the file, a fifth of a second
; between tries, for about twenty seconds. Once the file opens it writes
; AFTER.TXT: the label then, the file's bytes and a line "END". When the
; file never comes, AFTER.TXT holds "NO DISC" and the exit code is 1.
; Build: nasm -f bin -o SWAP.COM swap_dos.asm

        org     100h

tries           equ     100
ticks_per_try   equ     4               ; the BIOS clock ticks 18.2 times a second

start:
        call    read_command_tail

        mov     dx, first_name          ; FIRST.TXT: the label at the start
        call    create_output
        call    write_label
        call    close_output

        mov     word [left], tries
wait_for_disc:
        mov     ah, 3Dh                 ; open the file, reading
        xor     al, al
        mov     dx, [path]
        int     21h
        jnc     disc_found
        dec     word [left]
        jz      no_disc
        xor     ah, ah                  ; the BIOS tick count, in CX:DX
        int     1Ah
        mov     bx, dx
pause_a_while:
        xor     ah, ah
        int     1Ah
        mov     ax, dx
        sub     ax, bx
        cmp     ax, ticks_per_try
        jb      pause_a_while
        jmp     wait_for_disc

disc_found:
        mov     [in_handle], ax
        mov     dx, after_name          ; AFTER.TXT: the label, then the file
        call    create_output
        call    write_label
        call    copy_input
        jc      failed
        mov     cx, end_mark_length
        mov     dx, end_mark
        call    write_output
        call    close_output
        mov     ax, 4C00h
        int     21h

no_disc:
        mov     dx, after_name
        call    create_output
        mov     cx, no_disc_mark_length
        mov     dx, no_disc_mark
        call    write_output
        call    close_output
failed:
        mov     ax, 4C01h
        int     21h

; Creates the file named at DX as the output; stops the program on failure.
create_output:
        mov     ah, 3Ch
        xor     cx, cx
        int     21h
        jc      failed
        mov     [out_handle], ax
        ret

close_output:
        mov     ah, 3Eh
        mov     bx, [out_handle]
        int     21h
        ret

first_name      db      'FIRST.TXT', 0
after_name      db      'AFTER.TXT', 0
end_mark        db      'END', 13, 10
end_mark_length equ     $ - end_mark
no_disc_mark    db      'NO DISC', 13, 10
no_disc_mark_length equ $ - no_disc_mark
left            dw      0

%include "disc_files.inc"
