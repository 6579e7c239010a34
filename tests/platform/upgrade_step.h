// A step of the kind a new version brings, for the tests of upgrading: it
// adds a column with its default to the counters, makes a table of their
// numbers and an index, and moves the telephone and fax numbers into it.
// `before(i)` is called before statement i and, with i = statements.size(),
// after the last (the test's pause point for a kill or a second program).
#pragma once

#include "platform/db/schema.h"

#include <QStringList>

namespace upgradetest {

inline const QStringList kStatements{
    QStringLiteral("ALTER TABLE zhuangui_base ADD COLUMN contact TEXT COLLATE NOCASE DEFAULT '无'"),
    QStringLiteral("CREATE TABLE zhuangui_phone (zhuangui_id INTEGER, kind TEXT, number TEXT)"),
    QStringLiteral("CREATE INDEX zhuangui_phone_id ON zhuangui_phone(zhuangui_id)"),
    QStringLiteral("INSERT INTO zhuangui_phone SELECT zhuangui_id, 'tele', tele FROM zhuangui_base WHERE tele <> ''"),
    QStringLiteral("INSERT INTO zhuangui_phone SELECT zhuangui_id, 'fax', fax FROM zhuangui_base WHERE fax <> ''"),
};

inline std::vector<db::UpgradeStep> mainSteps(std::function<void(int)> before = {})
{
    std::vector<db::UpgradeStep> steps = db::upgradeSteps(db::Template::Main);
    steps.push_back({[before](db::Database& d) {
        for (int i = 0; i < kStatements.size(); ++i) {
            if (before) before(i);
            d.run(kStatements.at(i));
        }
        if (before) before(int(kStatements.size()));
    }});
    return steps;
}

} // namespace upgradetest
