// qmx's own files, by their DOS names: the spelling a new file is created under (an existing
// one is matched on disk without regard to letter case).
#pragma once

// In the data directory.
inline constexpr const char* QmxEntryFile = "qmxENTRY.DTA";
inline constexpr const char* QmxAccountFile = "qmxACCTS.DTA";
inline constexpr const char* QmxExpenseFile = "qmxEXPEN.DTA";
inline constexpr const char* QmxIntentFile = "qmxINTENT.DTA"; // a change to more than one file
inline constexpr const char* QmxImportFile = "qmxIMPORT.DTA"; // qmximport's imported transactions
inline constexpr const char* QmxEntryBackupFile =
    "qmxENTRY.DTA~"; // the register before the last sort
// In the current directory.
inline constexpr const char* QmxSettingsFile = "qmxUSERS.DTA";
// In the help directory.
inline constexpr const char* QmxHelpFile = "QMXHELP.DTA";

// The files qmx keeps data in, which a name the user types never resolves to: the data files,
// the settings (kept in the current directory, but a data directory may hold another program's
// copy), the intent file, qmximport's record and the register as the last sort found it.
inline constexpr const char* QmxFileNames[] = {QmxEntryFile,      QmxAccountFile, QmxExpenseFile,
                                               QmxSettingsFile,   QmxIntentFile,  QmxImportFile,
                                               QmxEntryBackupFile};
