// Test seed shared by the tests that run document kinds against another
// program: the parties of the given ids ("P<id>") in every member's party
// tables, so any kind's head can name them.
#pragma once

#include "documents/members.h"
#include "platform/db/database.h"

#include <initializer_list>

namespace documents {

inline void addMemberParties(db::Database& d, std::initializer_list<int> ids)
{
    for (MemberOf member : documentMembers())
        for (const Party* p : {&member().party, &member().party1})
            if (p->present())
                for (int id : ids)
                    d.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)").arg(p->table, p->key, p->name),
                           {id, QStringLiteral("P%1").arg(id)});
}

} // namespace documents
