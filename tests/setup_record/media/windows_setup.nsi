; A small Windows installer of ours, built by the tests with makensis for
; 64-bit Windows, to record. It installs two files into Program Files\Recorded,
; a Start Menu shortcut, its uninstaller and registry keys of its own (its
; settings and its entry among the installed programs). Built with -DHANG,
; it then waits ten minutes: a setup that hangs until it is killed.
; Build: makensis -DOUTFILE=SETUP.EXE [-DHANG] windows_setup.nsi

Unicode true
Target amd64-unicode
Name "Recorded"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Recorded"
RequestExecutionLevel user
SilentInstall silent

Section
  SetOutPath "$INSTDIR"
  FileOpen $0 "$INSTDIR\README.TXT" w
  FileWrite $0 "Installed by Recorded's set-up.$\r$\n"
  FileClose $0
  CreateDirectory "$INSTDIR\DATA"
  FileOpen $0 "$INSTDIR\DATA\LEVEL1.DAT" w
  FileWrite $0 "LEVEL 1$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\UNINST.EXE"
  CreateDirectory "$SMPROGRAMS\Recorded"
  CreateShortcut "$SMPROGRAMS\Recorded\Read me.lnk" "$INSTDIR\README.TXT"
  WriteRegStr HKCU "Software\Recorded" "Folder" "$INSTDIR"
  WriteRegDWORD HKCU "Software\Recorded" "Level" 1
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\Recorded" "DisplayName" "Recorded"
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\Recorded" "UninstallString" "$INSTDIR\UNINST.EXE"
!ifdef HANG
  Sleep 600000
!endif
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\README.TXT"
  Delete "$INSTDIR\DATA\LEVEL1.DAT"
  Delete "$INSTDIR\UNINST.EXE"
  RMDir "$INSTDIR\DATA"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "Software\Recorded"
SectionEnd
