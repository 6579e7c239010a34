// Every member of the document design, in menu order. The import kinds are
// made from this list, and the conformance test runs over it: a new kind
// adds its member here.
#pragma once

#include "documents/document_member.h"

#include <QList>

namespace documents {

using MemberOf = const DocumentFormMember& (*)();
const QList<MemberOf>& documentMembers();

} // namespace documents
