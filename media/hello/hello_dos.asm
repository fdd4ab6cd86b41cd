; HELLO.COM: a small DOS program to try the road from a catalogue entry to
; DOS. It writes HELLO.TXT into its current directory: a greeting line, then
; the command tail it was given (its arguments as typed), then exits.
; Build: nasm -f bin -o HELLO.COM hello_dos.asm

        org     100h

start:
        mov     ah, 3Ch                 ; create (or truncate) the file
        xor     cx, cx                  ; normal attributes
        mov     dx, file_name
        int     21h
        jc      failed
        mov     bx, ax                  ; the file handle from here on

        mov     ah, 40h                 ; write the greeting
        mov     cx, greeting_length
        mov     dx, greeting
        int     21h
        jc      failed

        mov     ah, 40h                 ; write the command tail: its length
        xor     ch, ch                  ; is the byte at 80h, its text follows
        mov     cl, [80h]
        mov     dx, 81h
        int     21h
        jc      failed

        mov     ah, 40h                 ; end the line
        mov     cx, 2
        mov     dx, line_end
        int     21h
        jc      failed

        mov     ah, 3Eh                 ; close the file
        int     21h
        mov     ax, 4C00h               ; exit with code 0
        int     21h

failed:
        mov     ax, 4C01h               ; exit with code 1
        int     21h

file_name       db      'HELLO.TXT', 0
greeting        db      'Hello from DOS', 13, 10
greeting_length equ     $ - greeting
line_end        db      13, 10
