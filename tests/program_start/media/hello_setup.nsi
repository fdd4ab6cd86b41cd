; A small set-up program, built by the tests with makensis: for 32-bit
; Windows by default, for 64-bit Windows with -DAMD64. Started, it writes
; HELLO.TXT into its current directory (a greeting line, then its command
; line), installs README.TXT into Program Files\Hello and puts a shortcut to
; it into the Start Menu, as the set-up programs of the time did.
; Build: makensis -DOUTFILE=SETUP.EXE [-DAMD64] hello_setup.nsi

Unicode true
!ifdef AMD64
Target amd64-unicode
InstallDir "$PROGRAMFILES64\Hello"
!else
InstallDir "$PROGRAMFILES\Hello"
!endif
Name "Hello"
OutFile "${OUTFILE}"
RequestExecutionLevel user
SilentInstall silent

Section
  FileOpen $0 "HELLO.TXT" w
  FileWrite $0 "Hello from the set-up$\r$\n"
  FileWrite $0 "$CMDLINE$\r$\n"
  FileClose $0
  SetOutPath "$INSTDIR"
  FileOpen $0 "$INSTDIR\README.TXT" w
  FileWrite $0 "Installed by Hello's set-up.$\r$\n"
  FileClose $0
  CreateDirectory "$SMPROGRAMS\Hello"
  CreateShortcut "$SMPROGRAMS\Hello\Read me.lnk" "$INSTDIR\README.TXT"
SectionEnd
