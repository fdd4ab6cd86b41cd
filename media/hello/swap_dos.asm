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
pause:
        xor     ah, ah
        int     1Ah
        mov     ax, dx
        sub     ax, bx
        cmp     ax, ticks_per_try
        jb      pause
        jmp     wait_for_disc

disc_found:
        mov     [in_handle], ax
        mov     dx, after_name          ; AFTER.TXT: the label, then the file
        call    create_output
        call    write_label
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

; Writes CX bytes at DX to the output.
write_output:
        mov     ah, 40h
        mov     bx, [out_handle]
        int     21h
        ret

close_output:
        mov     ah, 3Eh
        mov     bx, [out_handle]
        int     21h
        ret

; Writes the drive's volume label (nothing when it has none) and a line end.
write_label:
        mov     ah, 1Ah                 ; the find calls' transfer area
        mov     dx, dta
        int     21h
        mov     ah, 4Eh                 ; find the volume label entry
        mov     cx, 08h
        mov     dx, pattern
        int     21h
        jc      label_written
        mov     di, dta + 1Eh           ; its name, up to the NUL
        xor     cx, cx
label_length:
        cmp     byte [di], 0
        je      label_found
        inc     di
        inc     cx
        jmp     label_length
label_found:
        mov     dx, dta + 1Eh
        call    write_output
label_written:
        mov     cx, 2
        mov     dx, line_end
        call    write_output
        ret

first_name      db      'FIRST.TXT', 0
after_name      db      'AFTER.TXT', 0
pattern         db      'D:\*.*', 0
line_end        db      13, 10
end_mark        db      'END', 13, 10
end_mark_length equ     $ - end_mark
no_disc_mark    db      'NO DISC', 13, 10
no_disc_mark_length equ $ - no_disc_mark
path            dw      0
left            dw      0
out_handle      dw      0
in_handle       dw      0
dta             times 128 db 0
buffer          times 512 db 0
