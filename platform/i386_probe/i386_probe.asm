; The smallest 32-bit (i386) Linux program: it exits at once with status 0.
; Whether the kernel runs it tells whether this machine runs 32-bit
; programs at all; some kernels are built or booted without that, and there
; they fail with "Exec format error". The file is laid out by hand: the ELF
; header, one program header that loads the whole file, and the code.
; Build: nasm -f bin -o i386-probe i386_probe.asm

        bits    32
        org     0x08048000

elf_header:
        db      0x7F, 'ELF', 1, 1, 1, 0 ; 32-bit, little-endian, version 1, System V
        times   8 db 0
        dw      2                       ; an executable
        dw      3                       ; for the Intel 386
        dd      1                       ; version
        dd      start                   ; entry point
        dd      program_header - $$     ; where the program headers are
        dd      0                       ; no section headers
        dd      0                       ; flags
        dw      elf_header_size
        dw      program_header_size
        dw      1                       ; one program header
        dw      0, 0, 0                 ; no section headers, no names
elf_header_size equ $ - elf_header

program_header:
        dd      1                       ; loaded
        dd      0                       ; from the start of the file
        dd      $$, $$                  ; to the address of the file's start
        dd      file_size, file_size    ; size in the file and in memory
        dd      5                       ; readable and executable
        dd      0x1000                  ; page alignment
program_header_size equ $ - program_header

start:
        xor     ebx, ebx                ; exit(0)
        mov     eax, 1
        int     0x80

file_size equ $ - $$
