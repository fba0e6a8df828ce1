; The Windows installer: the program and what it loads, a Start-menu entry, an uninstaller that
; removes every installed file, and an entry in the system's list of programs.
; For the current user by default, with no administrator rights: into %LOCALAPPDATA%\Programs, the
; entry under HKCU. For all users on request (the first page, or /ALLUSERS): into Program Files,
; the entry under HKLM, after the system has asked for administrator rights. /S installs and
; uninstalls silently; a silent install for all users needs the rights already (error 740 otherwise).
; makensis -DVERSION=1.1 -DSTAGE=<staged folder> -DOUTFILE=<setup.exe> -DLICENSE=<LICENSE>
;          -DICON=<the program's .ico> zlv-analyser.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "nsDialogs.nsh"

!define PRODUCT "ЗЛВ Анализатор ВПО"
!define PUBLISHER "ZLV"
!define FOLDER "ZLV Analyser"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zlv-analyser"
; The system's code for "the operation requires elevation".
!define ERROR_ELEVATION_REQUIRED 740

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The language files' own words for the page that chooses between the user and all users.
!define MULTIUSER_INSTALLMODEPAGE

Var allUsers
Var allUsersButton

Page custom InstallModePage InstallModePageLeave
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; The version information Explorer shows for setup.exe.
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "${PRODUCT} ${VERSION}: установка"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "GNU General Public License, version 3 or later"

Var givenFolder

; The shell's folders ($SMPROGRAMS) and the registry root SHCTX of the mode: the user's or the
; machine's.
!macro UseMode UN
Function ${UN}UseMode
    ${If} $allUsers = 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd
!macroend
!insertmacro UseMode ""
!insertmacro UseMode "un."

; Without administrator rights, all users need them: PROGRAM is started again with them, and this
; one ends. Silently there is nobody to ask.
!macro NeedRights UN PROGRAM PARAMETERS
Function ${UN}NeedRights
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        ${If} ${Silent}
            SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
        ${Else}
            ExecShell "runas" "${PROGRAM}" "${PARAMETERS}"
        ${EndIf}
        Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro NeedRights "" "$EXEPATH" "/ALLUSERS"
; The uninstaller runs from a copy of itself in the temporary folder: the one installed is started.
!insertmacro NeedRights "un." "$INSTDIR\uninstall.exe" ""

; The folder given with /D, else the one of an earlier install in this mode, else the mode's own.
Function ChooseFolder
    Call UseMode
    ${If} $givenFolder != ""
        StrCpy $INSTDIR $givenFolder
        Return
    ${EndIf}
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR != ""
        Return
    ${EndIf}
    ${If} $allUsers = 1
        StrCpy $INSTDIR "$PROGRAMFILES64\${FOLDER}"
    ${Else}
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${FOLDER}"
    ${EndIf}
FunctionEnd

Function .onInit
    SetRegView 64
    StrCpy $givenFolder $INSTDIR
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ALLUSERS" $1
    ${IfNot} ${Errors}
        StrCpy $allUsers 1
        Call NeedRights
    ${EndIf}
    Call ChooseFolder
FunctionEnd

Function InstallModePage
    ; Started with /ALLUSERS (or again, with the rights), the choice is made.
    ${If} $allUsers = 1
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "$(MULTIUSER_TEXT_INSTALLMODE_TITLE)" "$(MULTIUSER_TEXT_INSTALLMODE_SUBTITLE)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 30u "$(MULTIUSER_INNERTEXT_INSTALLMODE_TOP)"
    Pop $0
    ${NSD_CreateRadioButton} 15u 40u -15u 10u "$(MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER)"
    Pop $0
    ${NSD_Check} $0
    ${NSD_CreateRadioButton} 15u 60u -15u 10u "$(MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS)"
    Pop $allUsersButton
    nsDialogs::Show
FunctionEnd

Function InstallModePageLeave
    ${NSD_GetState} $allUsersButton $0
    ${If} $0 = ${BST_CHECKED}
        StrCpy $allUsers 1
        Call NeedRights
        Call ChooseFolder
    ${EndIf}
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    !include "${STAGE}/install-files.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zlv-analyser.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zlv-analyser.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as the list of programs shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    SetRegView 64
    ; Installed for all users when the machine's entry names this folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        StrCpy $allUsers 1
        Call un.NeedRights
    ${EndIf}
    Call un.UseMode
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    ; Only the files this installer put there: a folder the user chose keeps anything else in it.
    !include "${STAGE}/uninstall-files.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
