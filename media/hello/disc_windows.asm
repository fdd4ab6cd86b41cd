; DISCWIN.EXE: a small 64-bit Windows console program that looks at the drive
; it was started from (a CD, say). It writes C:\DISCWIN.TXT: the drive's
; volume label on the first line, its drive type (GetDriveTypeA: 5 a CD-ROM,
; 3 a fixed disk) on the second, then exits.
; The whole executable is laid out here by hand: headers, one section with
; the code, the imports from KERNEL32.DLL and the data.
; Build: nasm -f bin -I media/hello/ -o DISCWIN.EXE disc_windows.asm

%include "pe64_console.inc"

; ---- the section
section_start:

start:
        sub     rsp, 0x58               ; shadow space, four stack arguments, alignment
        call    [rel GetCommandLineA]
        cmp     byte [rax], '"'         ; the program's path, quoted or not
        jne     .unquoted
        inc     rax
.unquoted:
        mov     cx, [rax]               ; "X:" of the program's drive
        mov     [rel drive_root], cx

        lea     rcx, [rel drive_root]   ; GetVolumeInformationA(root, label, size,
        lea     rdx, [rel label]        ;   NULL, NULL, NULL, NULL, 0)
        mov     r8d, 64
        xor     r9d, r9d
        mov     qword [rsp + 32], 0
        mov     qword [rsp + 40], 0
        mov     qword [rsp + 48], 0
        mov     qword [rsp + 56], 0
        call    [rel GetVolumeInformationA]

        lea     rcx, [rel drive_root]
        call    [rel GetDriveTypeA]
        add     al, '0'
        mov     [rel drive_type], al

        lea     rcx, [rel file_name]    ; CreateFileA(name, GENERIC_WRITE, 0, NULL,
        mov     edx, 0x40000000         ;   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL)
        xor     r8d, r8d
        xor     r9d, r9d
        mov     qword [rsp + 32], 2
        mov     qword [rsp + 40], 0x80
        mov     qword [rsp + 48], 0
        call    [rel CreateFileA]
        cmp     rax, -1
        je      failed
        mov     [rel file_handle], rax

        lea     rdx, [rel label]        ; the label, up to its terminating zero
        xor     r8d, r8d
.measure:
        cmp     byte [rdx + r8], 0
        je      .measured
        inc     r8
        jmp     .measure
.measured:
        call    write
        lea     rdx, [rel line_end]
        mov     r8d, 2
        call    write
        lea     rdx, [rel drive_type]
        mov     r8d, 3
        call    write

        mov     rcx, [rel file_handle]
        call    [rel CloseHandle]
        xor     ecx, ecx
        call    [rel ExitProcess]

failed:
        mov     ecx, 1
        call    [rel ExitProcess]

; Writes r8 bytes from rdx to the file.
write:
        sub     rsp, 0x38
        mov     rcx, [rel file_handle]
        lea     r9, [rel bytes_written]
        mov     qword [rsp + 32], 0
        call    [rel WriteFile]
        add     rsp, 0x38
        ret

; ---- imports from KERNEL32.DLL
        align   8
import_descriptors:
        dd      RVA(import_lookup), 0, 0, RVA(kernel32_name), RVA(import_addresses)
        dd      0, 0, 0, 0, 0
import_descriptors_size equ $ - import_descriptors

import_lookup:
        dq      RVA(name_GetCommandLineA), RVA(name_GetVolumeInformationA)
        dq      RVA(name_GetDriveTypeA), RVA(name_CreateFileA), RVA(name_WriteFile)
        dq      RVA(name_CloseHandle), RVA(name_ExitProcess), 0
import_addresses:                       ; filled in by the loader
GetCommandLineA:        dq      RVA(name_GetCommandLineA)
GetVolumeInformationA:  dq      RVA(name_GetVolumeInformationA)
GetDriveTypeA:          dq      RVA(name_GetDriveTypeA)
CreateFileA:            dq      RVA(name_CreateFileA)
WriteFile:              dq      RVA(name_WriteFile)
CloseHandle:            dq      RVA(name_CloseHandle)
ExitProcess:            dq      RVA(name_ExitProcess)
                        dq      0

kernel32_name           db      'KERNEL32.DLL', 0
        align   2
name_GetCommandLineA    db      0, 0, 'GetCommandLineA', 0
        align   2
name_GetVolumeInformationA db   0, 0, 'GetVolumeInformationA', 0
        align   2
name_GetDriveTypeA      db      0, 0, 'GetDriveTypeA', 0
        align   2
name_CreateFileA        db      0, 0, 'CreateFileA', 0
        align   2
name_WriteFile          db      0, 0, 'WriteFile', 0
        align   2
name_CloseHandle        db      0, 0, 'CloseHandle', 0
        align   2
name_ExitProcess        db      0, 0, 'ExitProcess', 0

; ---- data
file_name       db      'C:\DISCWIN.TXT', 0
drive_root      db      'C:\', 0
line_end        db      13, 10
drive_type      db      '0', 13, 10
label           times 64 db 0
        align   8
file_handle     dq      0
bytes_written   dq      0

        times   FILE_ALIGN - (($ - section_start) % FILE_ALIGN) db 0
section_raw_size equ $ - section_start
