// A fresh world for one test: its own program folder, an account set made
// from the templates, the administrator "admin" (password "admin123")
// logged in with every right, the shared state as after login, and message
// boxes answered by script. Reports render headless into PDF files under
// reportFolder(), so a test reads back what a print wrote.
#pragma once

#include "platform/msgbox/msgbox.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace db {
class Database;
}

namespace testkit {

// A window's control of type T by object name; a test failure (and nullptr)
// when the window has none.
template <class T> T* child(QObject* window, const char* name)
{
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c) ADD_FAILURE() << "no control " << name;
    return c;
}

inline const QString kSetName = QStringLiteral("测试账套");
inline const QString kAdminId = QStringLiteral("admin");
inline const QString kAdminPassword = QStringLiteral("admin123");

class Fixture {
public:
    Fixture();
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    QString programFolder() const { return dir_.path(); }
    db::Database& main();
    db::Database& product();
    msgbox::Script& messages() { return script_; }
    // Where headless reports are written (report::lastReport() names the file).
    QString reportFolder() const { return dir_.filePath(QStringLiteral("printed")); }

    // For a test whose subject is a refusal under another program's write
    // lock: this program's connections wait `ms` for it, not the seconds a
    // clerk's would. Until the connection opens its file again.
    void shortBusyWait(int ms = 50);

    // Writes the one config row (columns by name, the rest 0) and loads it.
    void setBarcodeStructure(std::initializer_list<std::pair<const char*, QVariant>> columns);
    // Adds a code to one of the nine code tables.
    void addCode(const QString& table, const QString& id, const QString& memo);
    // Adds an article to the price list.
    void addArticle(const QString& barcode, const QString& name, const QString& price = QStringLiteral("0.00"),
                    const QString& costprice = QStringLiteral("0.00"));
    // The values of the first row the statement reads from the main
    // database, empty when it reads none.
    QVariantList row(const QString& sql, const QVariantList& args = {});

private:
    QTemporaryDir dir_;
    msgbox::Script script_;
};

// Base for tests that want a Fixture as `fx`.
class TovalinTest : public ::testing::Test {
protected:
    Fixture fx;
};

} // namespace testkit
