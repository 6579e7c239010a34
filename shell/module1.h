// Module1: the one process-wide record the windows share. It holds exactly
// the shared variables of the system under their own names; nothing of it
// is persisted. It lives on the user-interface thread alone.
#pragma once

#include <QString>
#include <QtGlobal>

namespace agent {
class Character;
}

// The barcode structure last loaded (one row of `config`). Kept as a part of
// its own so that a load replaces it whole or not at all.
struct BarcodeStructure {
    qint16 gBarcodeLen = 0; // total length, 0 when no structure is set
    qint16 gSehaoStart = 0, gSehaoLen = 0;     // colour   m_sehao
    qint16 gChimaStart = 0, gChimaLen = 0;     // size     m_chima
    qint16 gTypeStart = 0, gTypeLen = 0;       // style    m_type
    qint16 gLingStart = 0, gLingLen = 0;       // collar   m_ling
    qint16 gMonthStart = 0, gMonthLen = 0;     // season   m_month
    qint16 gYearStart = 0, gYearLen = 0;       // year     m_year
    qint16 gManStart = 0, gManLen = 0;         // copied from config, read by nothing
    qint16 gDefine1Start = 0, gDefine1Len = 0; // custom   m_define1
    qint16 gDefine2Start = 0, gDefine2Len = 0; // custom   m_define2
    qint16 gDefine3Start = 0, gDefine3Len = 0; // custom   m_define3
    QString gDefine1Name, gDefine2Name, gDefine3Name; // captions of the custom segments
};

struct Module1 : BarcodeStructure {
    // Account set and its databases (written when a set is entered).
    QString gSetName;
    QString gSetFolder;     // <program>/data/<set>, no trailing separator
    QString gMainDbPath;    // the set's main database
    QString gProductDbPath; // the set's product database

    // Company header, from company_base.
    QString gCompanyName, gCompanyTel, gCompanyFax, gCompanyAddress;

    // The user's rights; a "look" right gates its detail rights.
    bool gRightBaselook = false;
    bool gRightGs = false, gRightZg = false, gRightJxs = false, gRightGys = false;
    bool gRightLink = false;
    bool gRightCwlook = false, gRightCw = false, gRightCh = false;
    bool gRightPricelook = false, gRightPrice = false;
    bool gRightUserlook = false, gRightUser = false;
    bool gRightViplook = false, gRightVip = false;
    bool gRightSystemlook = false, gRightBarcode = false;
    bool gIsAdmin = false; // group "系统管理员" or name "超级用户"

    // Hand-over between the users page and the user and rights dialogs.
    bool gUserAddPending = false, gUserModifyPending = false, gUserDeletePending = false;
    QString gEditUserId, gEditUserName, gEditUserPassword, gEditUserGroup;

    // Result of the last vFindNameFromBarcode / vFindSegmentMemo.
    QString gLookupText;

    // Import request, set by a window before it starts the scanned-file import.
    QString gImportFile;      // chosen file, "" when the dialog was cancelled
    QString gImportFileOpen;  // the file the import is reading
    QString gImportTempTable; // scratch table the import empties and fills
    QString gImportLineTable; // line table that receives the lines
    QString gImportNoPrefix;  // "rk", "ck" or "zp"; read by nothing
    qint64 gImportDocNo = 0;  // no1 of the receiving head (the key's full value)
    QString gImportKind;      // selects the import's rules and the window called back

    // Code (1-11) of the document window whose line grid asked for "删行".
    qint16 gPopupFormCode = 0;

    // Assistant and splash.
    bool gAgentShown = false;
    agent::Character* gAgentChar = nullptr;
    bool gSplashAsAbout = false;

    // Kept for windows that walk lines; loops should prefer a local counter.
    qint16 gLineIndex = 0;

    void reset() { *this = Module1{}; }
};

Module1& module1();
