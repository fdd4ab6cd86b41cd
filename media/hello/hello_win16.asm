; HELLO16.EXE: a small 16-bit Windows (Windows 3.x, NE) program to try the
; road to the programs of that time. It writes HELLO.TXT into its current
; directory: a greeting line, then its command line, then exits. It asks
; DOS for that through INT 21h, as Windows 3.x programs may.
; The whole executable is laid out here by hand: the MZ header, the NE
; header with its tables, a code segment and the automatic data segment.
; Build: nasm -f bin -o HELLO16.EXE hello_win16.asm

        bits    16

ALIGN_SHIFT     equ     4               ; segments start on 16-byte boundaries
STACK_SIZE      equ     0x1000
HEAP_SIZE       equ     0x0400

; ---- DOS header: only the signature and the offset of the NE header count
dos_header:
        dw      'MZ'
        times   0x3C - ($ - dos_header) db 0
        dd      ne_header

; ---- NE header
ne_header:
        db      'NE'
        db      5, 10                   ; linker version
        dw      entry_table - ne_header
        dw      entry_table_size
        dd      0                       ; no checksum
        dw      0x0302                  ; one data segment per instance; a Windows program
        dw      2                       ; the automatic data segment
        dw      HEAP_SIZE
        dw      STACK_SIZE
        dw      start - code_start, 1   ; CS:IP
        dw      0, 2                    ; SS:SP: the top of the data segment
        dw      2                       ; segments
        dw      0                       ; no modules referenced
        dw      nonresident_names_size
        dw      segment_table - ne_header
        dw      resident_names - ne_header ; resource table: empty
        dw      resident_names - ne_header
        dw      module_references - ne_header
        dw      imported_names - ne_header
        dd      nonresident_names       ; from the start of the file
        dw      0                       ; no movable entry points
        dw      ALIGN_SHIFT
        dw      0                       ; no resource segments
        db      2                       ; for Windows
        db      0
        dw      0, 0                    ; no fast-load area
        dw      0                       ; no code swap area
        dw      0x030A                  ; expects Windows 3.10

segment_table:
        dw      (code_start - $$) >> ALIGN_SHIFT, code_size, 0x0050, code_size ; moveable, preloaded code
        dw      (data_start - $$) >> ALIGN_SHIFT, data_size, 0x0051, data_size ; moveable, preloaded data

resident_names:                         ; the module's name
        db      module_name_end - module_name
module_name     db      'HELLO16'
module_name_end:
        dw      0
        db      0

module_references:
imported_names:
        db      0

entry_table:
        db      0, 0
entry_table_size equ $ - entry_table

nonresident_names:                      ; the description
        db      description_end - description
description     db      'Hello, 16-bit Windows'
description_end:
        dw      0
        db      0
nonresident_names_size equ $ - nonresident_names

; ---- the code: DS is the data segment, ES the program segment prefix.
; Offsets in a segment are counted from the segment's start.
%define DATA(label) ((label) - data_start)
        align   16, db 0
code_start:
start:
        mov     ah, 0x3C                ; create HELLO.TXT
        xor     cx, cx
        mov     dx, DATA(file_name)
        int     0x21
        jc      failed
        mov     bx, ax

        mov     ah, 0x40                ; the greeting
        mov     cx, greeting_length
        mov     dx, DATA(greeting)
        int     0x21

        push    ds                      ; the command line: ES:81h, its length at ES:80h
        push    es
        pop     ds
        mov     ah, 0x40
        xor     ch, ch
        mov     cl, [0x80]
        mov     dx, 0x81
        int     0x21
        pop     ds

        mov     ah, 0x40                ; the line's end
        mov     cx, 2
        mov     dx, DATA(line_end)
        int     0x21

        mov     ah, 0x3E                ; close
        int     0x21
        mov     ax, 0x4C00
        int     0x21

failed:
        mov     ax, 0x4C01
        int     0x21
code_size equ $ - code_start

; ---- the automatic data segment; the stack and the local heap follow it
        align   16, db 0
data_start:
        dw      0, 0, 0, 0, 0           ; kept free for Windows' own use
file_name       db      'HELLO.TXT', 0
greeting        db      'Hello from Windows 3.1', 13, 10
greeting_length equ     $ - greeting
line_end        db      13, 10
data_size equ $ - data_start
