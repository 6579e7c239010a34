// Reads an INI file the way the tills' platform does: the file, its
// sections and its keys are found without regard to case, the first
// occurrence of a key counts, a missing key gives the default, and a text
// value is cut to the longest value its reader takes.
#pragma once

#include <QString>
#include <QStringList>

namespace pos {

class IniFile {
public:
    // Binds `name` in `folder`; a file whose name differs only in case
    // ("vandrel.ini") is the same file. A missing file reads as empty.
    IniFile(const QString& folder, const QString& name);

    const QString& path() const { return path_; }
    // At most `maxChars` characters of the value (0: no limit).
    QString getString(const QString& section, const QString& key, const QString& defaultValue = {},
                      int maxChars = 0) const;
    // The value's leading decimal digits (none: 0); the default when missing.
    int getInt(const QString& section, const QString& key, int defaultValue) const;

    // Sets the key's value (the first occurrence; added at the end of the
    // section, or in a new section at the end of the file) and rewrites
    // the file whole, readable by its owner only. False when the file
    // cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    // Removes every occurrence of the section with its keys; other
    // sections stay as they are.
    bool clearSection(const QString& section);

private:
    struct Entry {
        QString section, key, value;
        qsizetype line; // index in lines_
    };
    void parse();
    bool save() const;

    QString path_;
    QStringList lines_;
    QList<Entry> entries_;
};

// The server's own settings in "Vandrel.INI".
struct ServerSettings {
    int port1 = 81;            // [OUT] JRQPort1
    int port2 = 82;            // [OUT] JRQPort2
    QString productDatabase;   // [DATABASE] ProductDatabase: path of the shared product database
    QStringList allowedTills;  // [TILLS] Allow: addresses allowed to connect, ',' separated; empty = any

    static ServerSettings read(const IniFile& ini);
};

inline const QString kIniName = QStringLiteral("Vandrel.INI");

} // namespace pos
