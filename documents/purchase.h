// The company purchase member of the document design: its descriptor; its
// one stock leg values at the moving average.
#pragma once

#include "documents/document_hooks.h"
#include "documents/document_member.h"

namespace documents {

const DocumentFormMember& purchaseKind();

// The purchase has no rules of its own beyond its descriptor; a variant of
// it (a test's outgoing kind) starts from the plain hooks.
using PurchaseHooks = DocumentHooks;

} // namespace documents
