; The Windows installer of Zembrit, one per architecture. scripts/package.sh
; builds it from the same staged folder as the zip:
;
;   makensis -V2 -WX -DARCH=x86_64 -DVERSION=1.0 -DSTAGE=DIR -DOUTFILE=FILE \
;            -DGUIDES=FILE zembrit.nsi
;
; ARCH     x86_64 (64-bit Windows) or i686 (32-bit programs, Windows XP on)
; VERSION  the project's version, two to four numbers (1.0)
; STAGE    the folder holding zembrit.exe, zembrit-cli.exe, LICENSE.txt,
;          README.md and docs\*.md (their lines ending in CR LF, so that
;          Notepad shows them, also on Windows XP)
; OUTFILE  the installer to write
; GUIDES   a file naming the guides of STAGE\docs, one line each:
;          !insertmacro GUIDE "NAME.md"
;          (the installer writes these files, the uninstaller removes them
;          and no other)
;
; It installs for all users (administrator rights): the two programs, the
; guides, a Start-menu folder (the window, the Windows guide, uninstall),
; Uninstall.exe and the entry in Add or Remove Programs. The uninstaller
; removes exactly what was installed, and the folder only when it is then
; empty, so nothing of the user's in it is lost.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!ifndef ARCH | VERSION | STAGE | OUTFILE | GUIDES
  !error "Give -DARCH=x86_64|i686 -DVERSION=N.N -DSTAGE=DIR -DOUTFILE=FILE -DGUIDES=FILE"
!endif

!if "${ARCH}" == "x86_64"
  Target amd64-unicode
  !define BITS "64-bit"
  !define START_FOLDER "Zembrit"
  ; 64-bit Windows lets no program use the port instructions: the window
  ; reaches the port through the InpOut driver, and says so when it is
  ; missing.
  !define WINDOW_ARGUMENTS "--port inpout"
!else if "${ARCH}" == "i686"
  Target x86-unicode
  !define BITS "32-bit"
  ; Both builds may sit on one 64-bit Windows: their folders, Start-menu
  ; folders and registry views are kept apart.
  !define START_FOLDER "Zembrit (32-bit)"
  ; The port instructions, once GIVEIO has opened them (Windows NT page).
  !define WINDOW_ARGUMENTS ""
!else
  !error "ARCH must be x86_64 or i686, not ${ARCH}"
!endif

!define PRODUCT "Zembrit"
!define PUBLISHER "Zembrit"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zembrit"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

Name "${PRODUCT} ${VERSION} (${BITS})"
OutFile "${OUTFILE}"
!if "${ARCH}" == "x86_64"
  InstallDir "$PROGRAMFILES64\Zembrit"
!else
  InstallDir "$PROGRAMFILES\Zembrit"
!endif
ShowInstDetails show
ShowUninstDetails show

; The version resource of Setup itself: four numbers, padded with zeros.
!searchparse /noerrors "${VERSION}" "" V1 "." V2 "." V3 "." V4
!ifndef V2
  !define V2 0
!endif
!ifndef V3
  !define V3 0
!endif
!ifndef V4
  !define V4 0
!endif
VIProductVersion "${V1}.${V2}.${V3}.${V4}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} (${BITS}) Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "See LICENSE.txt"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zembrit.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "${WINDOW_ARGUMENTS}"
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME "$WINDIR\notepad.exe"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the guide for Windows"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION ShowGuide
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Only an administrator may write to Program Files and HKLM; without the
; rights Setup stops before it changes anything (status 740, as Windows
; gives a program that needs elevation).
!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP|MB_OK "${PRODUCT} is installed for all users: please run this as an administrator." /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
!macroend

!macro UseRegistryView
  !if "${ARCH}" == "x86_64"
    SetRegView 64
  !endif
!macroend

Function .onInit
  !if "${ARCH}" == "x86_64"
    ${IfNot} ${RunningX64}
      MessageBox MB_ICONSTOP|MB_OK "This is the 64-bit ${PRODUCT}: on 32-bit Windows install the 32-bit one (i686)." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  !endif
  !insertmacro RequireAdministrator
  !insertmacro UseRegistryView
  SetShellVarContext all
FunctionEnd

; Each guide of the list GUIDES, installed or removed by name: a file the
; user added to docs\ stays.
!macro InstallGuide NAME
  File "${STAGE}\docs\${NAME}"
!macroend
!macro UninstallGuide NAME
  Delete "$INSTDIR\docs\${NAME}"
!macroend

Function ShowGuide
  Exec '"$WINDIR\notepad.exe" "$INSTDIR\docs\windows.md"'
FunctionEnd

Section "Zembrit" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\zembrit.exe"
  File "${STAGE}\zembrit-cli.exe"
  File "${STAGE}\README.md"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\zembrit-bridge.hex"
  SetOutPath "$INSTDIR\docs"
  !define GUIDE InstallGuide
  !include "${GUIDES}"
  !undef GUIDE
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${START_FOLDER}"
  CreateShortcut "$SMPROGRAMS\${START_FOLDER}\Zembrit.lnk" "$INSTDIR\zembrit.exe" "${WINDOW_ARGUMENTS}" \
    "$INSTDIR\zembrit.exe" 0 SW_SHOWNORMAL "" "The Zembrit window"
  ; The guides are plain text (Markdown): Notepad opens them on every Windows.
  CreateShortcut "$SMPROGRAMS\${START_FOLDER}\Zembrit on Windows (guide).lnk" \
    "$WINDIR\notepad.exe" '"$INSTDIR\docs\windows.md"' "" 0 SW_SHOWNORMAL "" \
    "Which program, installing, first steps with a cable"
  CreateShortcut "$SMPROGRAMS\${START_FOLDER}\Uninstall Zembrit.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION} (${BITS})"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zembrit.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  !insertmacro RequireAdministrator
  !insertmacro UseRegistryView
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${START_FOLDER}\Zembrit.lnk"
  Delete "$SMPROGRAMS\${START_FOLDER}\Zembrit on Windows (guide).lnk"
  Delete "$SMPROGRAMS\${START_FOLDER}\Uninstall Zembrit.lnk"
  RMDir "$SMPROGRAMS\${START_FOLDER}"

  Delete "$INSTDIR\zembrit.exe"
  Delete "$INSTDIR\zembrit-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\zembrit-bridge.hex"
  !define GUIDE UninstallGuide
  !include "${GUIDES}"
  !undef GUIDE
  RMDir "$INSTDIR\docs"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
