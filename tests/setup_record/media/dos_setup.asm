; SETUP.COM: a small DOS setup program of ours, to record. It makes
; C:\GAME and C:\GAME\DATA, writes GAME.COM and DATA\LEVEL1.DAT there,
; appends a line to C:\AUTOEXEC.BAT, writes C:\CONFIG.SYS anew and deletes
; C:\OLD.TXT, as the setups of the time did. With a W in its arguments it
; then waits for a key, which never comes without a keyboard: a setup that
; hangs until it is killed.
; Build: nasm -f bin -o SETUP.COM dos_setup.asm

        org     100h

start:
        mov     ah, 39h                 ; make the folders (an error when
        mov     dx, game_dir            ; they are there already is passed over)
        int     21h
        mov     ah, 39h
        mov     dx, data_dir
        int     21h

        mov     dx, game_file           ; the game's program
        mov     si, game_bytes
        mov     cx, game_length
        call    write_new
        mov     dx, level_file
        mov     si, level_bytes
        mov     cx, level_length
        call    write_new
        mov     dx, config_file         ; CONFIG.SYS written over
        mov     si, config_bytes
        mov     cx, config_length
        call    write_new

        mov     ax, 3D02h               ; AUTOEXEC.BAT, for reading and writing
        mov     dx, autoexec_file
        int     21h
        jc      failed
        mov     bx, ax
        mov     ax, 4202h               ; to its end
        xor     cx, cx
        xor     dx, dx
        int     21h
        mov     ah, 40h
        mov     cx, autoexec_length
        mov     dx, autoexec_line
        int     21h
        jc      failed
        mov     ah, 3Eh
        int     21h

        mov     ah, 41h                 ; delete OLD.TXT
        mov     dx, old_file
        int     21h

        xor     ch, ch                  ; a W in the command tail: hang
        mov     cl, [80h]
        mov     di, 81h
        mov     al, 'W'
        jcxz    done
        repne   scasb
        jne     done
        xor     ah, ah                  ; wait for a key
        int     16h

done:
        mov     ax, 4C00h
        int     21h

failed:
        mov     ax, 4C01h
        int     21h

; Creates the file named at DX and writes CX bytes from SI into it.
write_new:
        push    cx
        mov     ah, 3Ch
        xor     cx, cx
        int     21h
        pop     cx
        jc      failed
        mov     bx, ax
        mov     ah, 40h
        mov     dx, si
        int     21h
        jc      failed
        mov     ah, 3Eh
        int     21h
        ret

game_dir        db      'C:\GAME', 0
data_dir        db      'C:\GAME\DATA', 0
game_file       db      'C:\GAME\GAME.COM', 0
level_file      db      'C:\GAME\DATA\LEVEL1.DAT', 0
config_file     db      'C:\CONFIG.SYS', 0
autoexec_file   db      'C:\AUTOEXEC.BAT', 0
old_file        db      'C:\OLD.TXT', 0
game_bytes      db      0B4h, 4Ch, 0CDh, 21h    ; mov ah, 4Ch; int 21h
game_length     equ     $ - game_bytes
level_bytes     db      'LEVEL 1', 13, 10
level_length    equ     $ - level_bytes
config_bytes    db      'FILES=40', 13, 10, 'BUFFERS=20', 13, 10
config_length   equ     $ - config_bytes
autoexec_line   db      'SET GAME=C:\GAME', 13, 10
autoexec_length equ     $ - autoexec_line
