; The installer of KestrumSpandle, made by scripts/package:
;   makensis -INPUTCHARSET UTF8 -DVERSION=3.0.1 -DWIN32_DIR=... -DWIN64_DIR=... -DOUTFILE=... Setup.nsi
; It installs the 64-bit program on 64-bit Windows and the 32-bit one otherwise, with the help
; file, a Start-menu shortcut, the entry in Programs and Features and the .spandle association;
; the Explorer folder verb is a choice (also /FOLDERVERB on the command line). /S installs and
; uninstalls silently. The uninstaller removes all of it; the settings file, which the program
; writes only when the user changes a setting, stays.
Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; The output's name ends in "setup.exe" on purpose: that is how users know an installer.
!pragma warning disable 9000

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "KestrumSpandle"
!define PUBLISHER "Velmora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KestrumSpandle"
!define PROG_ID "KestrumSpandle.Scan"
; The key the Options page writes (settings/ExplorerVerb.h), with the same caption.
!define VERB_KEY "Software\Classes\Folder\shell\spandle"
!define VERB_CAPTION "KestrumSpandle [Velmora]"
!define SHORTCUT "$SMPROGRAMS\KestrumSpandle.lnk"

Name "KestrumSpandle ${VERSION}"
Caption "KestrumSpandle ${VERSION} 安装"
UninstallCaption "KestrumSpandle ${VERSION} 卸载"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\KestrumSpandle"
BrandingText "KestrumSpandle ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "KestrumSpandle"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "KestrumSpandle 磁盘空间分析 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "© ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Spandle.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "KestrumSpandle（必需）" SecProgram
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File "${WIN64_DIR}\Spandle.exe"
  ${Else}
    File "${WIN32_DIR}\Spandle.exe"
  ${EndIf}
  File "${WIN32_DIR}\SpandleHelp.chm"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\Spandle.exe" "" "$INSTDIR\Spandle.exe" 0 \
    SW_SHOWNORMAL "" "KestrumSpandle 磁盘空间分析"

  ; A double-clicked scan file opens in the program.
  WriteRegStr HKLM "Software\Classes\.spandle" "" "${PROG_ID}"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}" "" "KestrumSpandle 分析结果"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\Spandle.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\shell\open\command" "" \
    '"$INSTDIR\Spandle.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "KestrumSpandle 磁盘空间分析"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Spandle.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  ; associations changed
SectionEnd

Section /o "资源管理器文件夹右键菜单（用 KestrumSpandle 分析）" SecFolderVerb
  WriteRegStr HKLM "${VERB_KEY}" "" "${VERB_CAPTION}"
  WriteRegStr HKLM "${VERB_KEY}\command" "" '"$INSTDIR\Spandle.exe" "%1"'
SectionEnd

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
    ; Unless /D= chose another folder.
    ${If} $INSTDIR == "$PROGRAMFILES\KestrumSpandle"
      StrCpy $INSTDIR "$PROGRAMFILES64\KestrumSpandle"
    ${EndIf}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/FOLDERVERB" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecFolderVerb} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\Spandle.exe"
  Delete "$INSTDIR\SpandleHelp.chm"
  Delete "$INSTDIR\Uninstall.exe"
  Delete "${SHORTCUT}"
  ; Only when empty: a settings file the user's changes wrote keeps the folder.
  RMDir "$INSTDIR"

  ReadRegStr $0 HKLM "Software\Classes\.spandle" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegKey HKLM "Software\Classes\.spandle"
  ${EndIf}
  DeleteRegKey HKLM "Software\Classes\${PROG_ID}"
  ; The folder verb when it starts this program, whether the installer or the Options page
  ; wrote it.
  ReadRegStr $0 HKLM "${VERB_KEY}\command" ""
  ${If} $0 == '"$INSTDIR\Spandle.exe" "%1"'
    DeleteRegKey HKLM "${VERB_KEY}"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
