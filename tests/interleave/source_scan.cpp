/*
 * Reads C++ text as a flat run of tokens and works out, from braces alone, which function or
 * constant each piece belongs to. The tokenizer drops what could mislead the brace count, such as
 * comments, char literals and preprocessor lines. scanSource then passes over the tokens twice:
 * first for aliases and using-declarations, then with a stack of open braces. Outside bodies it
 * gathers a statement until "{" or ";", and classify tells from those tokens what the brace opens.
 * Inside a body, literals go through writesSql and identifiers become mentions of the definition
 * that owns the body.
 */
#include "tests/interleave/source_scan.h"

#include <QRegularExpression>
#include <QSet>
#include <map>

namespace writeplaces {

namespace {

enum class Kind { Identifier, Literal, Punct };

// A joined literal keeps the line of its first piece.
struct Token {
    Kind kind;
    QString text;
    int line;
};

// Accepts digits too, so the tokenizer checks the first character itself to tell a word from a
// number.
bool identifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The tokens of a source: identifiers, string literals (adjacent ones
// joined into one) and punctuation ("::" and "->" as one); numbers, char
// literals, comments and preprocessor lines are dropped.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    int line = 1;
    // Blanks leave this set, so an indented "#" still starts a preprocessor line; the first other
    // character clears it until the next newline.
    bool lineStart = true;
    // Comments and newlines push no token, so pieces spread over several lines still meet here:
    // "UPD" "ATE planted SET" becomes one text that writesSql can recognize.
    const auto literal = [&](const QString& body, int at) {
        if (!out.empty() && out.back().kind == Kind::Literal) out.back().text += body;
        else out.push_back({Kind::Literal, body, at});
    };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c == u'\n') {
            ++line, ++i, lineStart = true;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (lineStart && c == u'#') { // a preprocessor line, with its continuations
            while (i < s.size() && s.at(i) != u'\n') {
                // A continued line's newline is stepped over and counted here. The newline that
                // ends the directive is left for the main loop, which counts it and sets lineStart
                // again.
                if (s.at(i) == u'\\' && i + 1 < s.size() && s.at(i + 1) == u'\n') ++line, ++i;
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (s.mid(i, 2) == u"//") {
            while (i < s.size() && s.at(i) != u'\n') ++i;
            continue;
        }
        if (s.mid(i, 2) == u"/*") {
            const qsizetype end = s.indexOf(u"*/", i + 2);
            // A comment that is never closed runs to the end of the text.
            const qsizetype stop = end < 0 ? s.size() : end + 2;
            line += int(s.mid(i, stop - i).count(u'\n'));
            i = stop;
            continue;
        }
        if (identifierChar(c) && !c.isDigit()) {
            qsizetype j = i;
            while (j < s.size() && identifierChar(s.at(j))) ++j;
            const QString word = s.mid(i, j - i);
            static const QSet<QString> rawPrefix{"R", "u8R", "uR", "UR", "LR"}, plainPrefix{"u8", "u", "U", "L"};
            if (j < s.size() && s.at(j) == u'"' && rawPrefix.contains(word)) {
                const qsizetype open = s.indexOf(u'(', j);
                // The closing mark repeats the delimiter: for R"sql(DELETE)sql" it is )sql", so a
                // bare )" inside the text does not end it.
                const QString close = u')' + s.mid(j + 1, open - j - 1) + u'"';
                const qsizetype end = s.indexOf(close, open);
                const qsizetype stop = end < 0 ? s.size() : end;
                literal(s.mid(open + 1, stop - open - 1), line);
                // Counted only after the literal is stored, so that the token carries the line it
                // starts on.
                line += int(s.mid(i, stop - i).count(u'\n'));
                i = end < 0 ? s.size() : end + close.size();
                continue;
            }
            if (j < s.size() && s.at(j) == u'"' && plainPrefix.contains(word)) {
                // The prefix is dropped rather than pushed as an identifier, which would stand
                // between two adjacent literals and keep them from joining.
                i = j; // the literal itself comes next
                continue;
            }
            out.push_back({Kind::Identifier, word, line});
            i = j;
            continue;
        }
        // The quote in 1'000 has to be consumed here, or it would be taken for the start of a char
        // literal.
        if (c.isDigit()) { // a number, digit separators and exponents included
            while (i < s.size() && (identifierChar(s.at(i)) || s.at(i) == u'.' || s.at(i) == u'\'')) ++i;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            QString body;
            while (j < s.size() && s.at(j) != c && s.at(j) != u'\n') {
                // The character after a backslash is taken unseen, so \" does not end the literal.
                // Both characters stay in the body as the source spells them.
                if (s.at(j) == u'\\' && j + 1 < s.size()) body += s.at(j), ++j;
                body += s.at(j), ++j;
            }
            // A char literal is passed over without a token, so '{' or '"' cannot upset the brace
            // count or the strings.
            if (c == u'"') literal(body, line);
            i = j + 1;
            continue;
        }
        const QString two = s.mid(i, 2);
        // With "::" kept whole, a lone ":" can be trusted to mean a constructor's initializer list
        // or an access label.
        if (two == u"::" || two == u"->") {
            out.push_back({Kind::Punct, two, line});
            i += 2;
            continue;
        }
        // Any other operator comes out a character at a time: "==" is two "=" tokens and ">>" two
        // ">" tokens, which the angle counting in classify and the test for an assignment rely on.
        out.push_back({Kind::Punct, QString(c), line});
        ++i;
    }
    return out;
}

enum class Scope { Namespace, Class, Other, Body };

// One open brace. The owner is an index into the definitions, not a pointer, because that vector
// grows while braces are open; a block nested in a body carries its body's owner.
struct Open {
    Scope scope;
    QString name;   // a class's name
    int owner = -1; // the definition a body belongs to
};

// A literal never matches, so a string holding "{" or "using" is not taken for code.
bool is(const Token& t, const char* text) { return t.kind != Kind::Literal && t.text == QLatin1String(text); }

// Words that take parentheses but name no function.
bool notAFunction(const QString& word)
{
    // In decltype(x) f() the first parenthesis is skipped as a plain group, and the search goes on
    // to f.
    static const QSet<QString> words{"if",       "for",        "while",         "switch",   "catch",   "return",
                                     "sizeof",   "decltype",   "alignas",       "noexcept", "requires", "static_assert",
                                     "__attribute__", "alignof", "throw"};
    return words.contains(word);
}

// What a statement at namespace or class scope opens with its "{": a
// namespace, a class (or enum), a function's body or a variable's
// initializer; with the name.
struct Opened {
    Scope scope;
    QString name;
};

// Goes from left to right, and the first telling token decides: a name before "(", an "=", a class
// keyword or "operator". The statement is taken by value because a template prefix is cut from it.
Opened classify(std::vector<Token> stmt)
{
    // A leading template<...> says nothing of what follows.
    if (!stmt.empty() && is(stmt.front(), "template")) {
        int depth = 0;
        std::size_t k = 1;
        for (; k < stmt.size(); ++k) {
            if (is(stmt[k], "<")) ++depth;
            if (is(stmt[k], ">") && --depth == 0) break;
        }
        // If the angle brackets never close, k stops at the size, and the minimum keeps the erase
        // within the vector.
        stmt.erase(stmt.begin(), stmt.begin() + qsizetype(std::min(k + 1, stmt.size())));
    }
    if (stmt.empty()) return {Scope::Other, {}};
    if (is(stmt.front(), "namespace") || is(stmt.front(), "extern") ||
        (stmt.size() > 1 && is(stmt[0], "inline") && is(stmt[1], "namespace")))
        return {Scope::Namespace, {}};
    int depth = 0;
    for (std::size_t k = 0; k < stmt.size(); ++k) {
        const Token& t = stmt[k];
        // A template's arguments (std::function<void()>) name no function.
        if (depth == 0 && is(t, "<") && k > 0 && stmt[k - 1].kind == Kind::Identifier && !is(stmt[k - 1], "operator")) {
            int angle = 0;
            std::size_t j = k;
            for (; j < stmt.size(); ++j) {
                if (is(stmt[j], "<")) ++angle;
                if (is(stmt[j], ">") && --angle == 0) break;
            }
            // Without a matching ">" this was no argument list, and the scan goes on just after
            // the "<".
            if (j < stmt.size()) {
                k = j;
                continue;
            }
        }
        if (is(t, "(") || is(t, "[")) {
            // A name in capitals, two characters or longer, is taken for a macro. TEST(Suite,
            // Case) { therefore falls through to the last identifier and is filed under Case.
            static const QRegularExpression macro(QStringLiteral("^[A-Z][A-Z0-9_]+$"));
            if (depth == 0 && is(t, "(") && k > 0 && stmt[k - 1].kind == Kind::Identifier &&
                !notAFunction(stmt[k - 1].text) && !macro.match(stmt[k - 1].text).hasMatch()) {
                // The name before the first parenthesis: Class::name, ~Class, operator...
                qsizetype at = qsizetype(k) - 1;
                QString name = stmt[size_t(at)].text;
                // For B::~B the "~" joins the name first, and the index moves onto it so that the
                // loop below finds the "::" before it.
                if (at > 0 && is(stmt[size_t(at - 1)], "~")) name.prepend(u'~'), --at;
                while (at > 1 && is(stmt[size_t(at - 1)], "::") && stmt[size_t(at - 2)].kind == Kind::Identifier)
                    name = stmt[size_t(at - 2)].text + QStringLiteral("::") + name, at -= 2;
                return {Scope::Body, name};
            }
            ++depth;
        } else if (is(t, ")") || is(t, "]")) {
            --depth;
        } else if (depth == 0 && is(t, "=")) {
            // Walks back over brackets to the nearest identifier: int sizes[] = { gives sizes.
            for (qsizetype j = qsizetype(k) - 1; j >= 0; --j)
                if (stmt[size_t(j)].kind == Kind::Identifier) return {Scope::Body, stmt[size_t(j)].text};
            return {Scope::Other, {}};
        } else if (depth == 0 && (is(t, "class") || is(t, "struct") || is(t, "union") || is(t, "enum"))) {
            // Skips the second keyword of "enum class Kind". An enum's braces hold no definitions,
            // hence Other.
            for (std::size_t j = k + 1; j < stmt.size(); ++j)
                if (stmt[j].kind == Kind::Identifier && !is(stmt[j], "class") && !is(stmt[j], "struct"))
                    return {is(t, "enum") ? Scope::Other : Scope::Class, stmt[j].text};
            return {is(t, "enum") ? Scope::Other : Scope::Class, QString()};
        } else if (is(t, "operator")) {
            // "operator" is met before the symbol that follows it, so operator= is not read as an
            // initializer. All operators of one class share the name Class::operator.
            return {Scope::Body, k > 1 && is(stmt[k - 1], "::") ? stmt[k - 2].text + QStringLiteral("::operator")
                                                               : QStringLiteral("operator")};
        }
    }
    // A variable braced without "=": its last name.
    for (auto t = stmt.rbegin(); t != stmt.rend(); ++t)
        if (t->kind == Kind::Identifier) return {Scope::Body, t->text};
    return {Scope::Other, {}};
}

// Whether the "{" at stmt's end, after a constructor's ":", opens a
// member's braced initializer rather than the body.
bool initializerBrace(const std::vector<Token>& stmt)
{
    int depth = 0;
    bool afterParameters = false, colon = false;
    for (const Token& t : stmt) {
        if (is(t, "(")) ++depth;
        if (is(t, ")") && --depth == 0) afterParameters = true;
        if (afterParameters && depth == 0 && is(t, ":")) colon = true;
    }
    // In A(int n) : n_(n), rows_{ the last token is the member's name, so the brace is its
    // initializer; after n_(n) the last token is ")" and the brace opens the body. A function
    // ending in const has no colon and is not mistaken for one.
    return colon && !stmt.empty() && stmt.back().kind == Kind::Identifier;
}

} // namespace

bool writesSql(const QString& text)
{
    static const QRegularExpression anywhere(
        QStringLiteral(R"(\b(INSERT\s+(OR\s+\w+\s+)?INTO|REPLACE\s+INTO|DELETE\s+FROM|UPDATE\s+(OR\s+\w+\s+)?\S+\s+SET|)"
                       R"(CREATE\s+((UNIQUE|TEMP|TEMPORARY|VIRTUAL)\s+)*(TABLE|INDEX|VIEW|TRIGGER)|)"
                       R"(DROP\s+(TABLE|INDEX|VIEW|TRIGGER)|ALTER\s+TABLE)\b|^\s*(VACUUM|REINDEX)\b|)"
                       R"(\bPRAGMA\s+(\w+\.)?(user_version|application_id|schema_version)\s*=)"),
        QRegularExpression::CaseInsensitiveOption);
    // The first words alone, the rest appended to them.
    static const QRegularExpression opening(
        QStringLiteral(R"(^\s*(INSERT(\s+OR\s+\w+)?(\s+INTO)?|REPLACE(\s+INTO)?|UPDATE|DELETE(\s+FROM)?|)"
                       R"(CREATE(\s+(UNIQUE|TEMP|TEMPORARY))*(\s+(TABLE|INDEX))?|DROP(\s+(TABLE|INDEX))?|ALTER\s+TABLE)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The second pattern must fill the whole text: "UPDATE " alone counts as a write with its
    // table appended later, while "update the list" matches neither.
    return anywhere.match(text).hasMatch() || opening.match(text).hasMatch();
}

std::vector<Definition> scanSource(const QString& text)
{
    const std::vector<Token> tokens = tokenize(text);
    // What the file calls a transaction (an alias of db::Transaction too),
    // and the names a using-declaration brings in with their qualifier.
    QSet<QString> transactionNames{QStringLiteral("Transaction")};
    std::map<QString, QString> brought;
    // Written as i + 2 because the size is unsigned and subtracting from it would wrap for a text
    // of fewer than two tokens.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (is(tokens[i], "using") && tokens[i + 1].kind == Kind::Identifier && is(tokens[i + 2], "=")) {
            // Transaction must be the last word before ";": using Tx = db::Transaction; adds Tx,
            // but an alias of a function taking a db::Transaction& adds nothing.
            for (std::size_t j = i + 3; j < tokens.size() && !is(tokens[j], ";"); ++j)
                if (is(tokens[j], "Transaction") && j + 1 < tokens.size() && is(tokens[j + 1], ";"))
                    transactionNames << tokens[i + 1].text;
        } else if (is(tokens[i], "typedef")) {
            std::size_t j = i + 1;
            while (j < tokens.size() && !is(tokens[j], ";")) ++j;
            if (j >= 2 && is(tokens[j - 2], "Transaction") && tokens[j - 1].kind == Kind::Identifier)
                transactionNames << tokens[j - 1].text;
        } else if (is(tokens[i], "using") && !is(tokens[i + 1], "namespace")) {
            std::size_t j = i + 1;
            while (j < tokens.size() && !is(tokens[j], ";") && !is(tokens[j], "=")) ++j;
            // For using db::applySchema; the ";" is four tokens after "using", the name one before
            // it and the qualifier three before it.
            if (j < tokens.size() && is(tokens[j], ";") && j >= i + 4 && is(tokens[j - 2], "::") &&
                tokens[j - 1].kind == Kind::Identifier && tokens[j - 3].kind == Kind::Identifier)
                brought[tokens[j - 1].text] = tokens[j - 3].text;
        }
    }
    std::vector<Definition> defs;
    std::vector<Open> open;
    std::vector<Token> stmt; // the statement so far, at namespace or class scope
    // The innermost brace is enough, since nested blocks inherit their owner; -1 means namespace
    // or class scope.
    const auto owner = [&]() { return open.empty() ? -1 : open.back().owner; };
    // Joins the open classes from the outside in, as Outer::Inner::. Namespaces and unnamed
    // classes add nothing.
    const auto className = [&]() {
        QString prefix;
        for (const Open& o : open)
            if (o.scope == Scope::Class && !o.name.isEmpty()) prefix += o.name + QStringLiteral("::");
        return prefix;
    };
    // A statement ended by ";" at namespace or class scope: a constant's
    // text is a place of its own.
    const auto endStatement = [&]() {
        int eq = -1;
        for (std::size_t k = 0; k < stmt.size() && eq < 0; ++k)
            if (is(stmt[k], "=")) eq = int(k);
        // An "=" at the very start has no name before it. A statement whose literals write nothing
        // adds no definition.
        if (eq > 0) {
            QStringList writes;
            for (const Token& t : stmt)
                if (t.kind == Kind::Literal && writesSql(t.text)) writes << t.text;
            for (int j = eq - 1; j >= 0 && !writes.isEmpty(); --j)
                if (stmt[size_t(j)].kind == Kind::Identifier) {
                    defs.push_back({className() + stmt[size_t(j)].text, stmt[size_t(j)].line, writes, false, {}});
                    break;
                }
        }
        stmt.clear();
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (owner() < 0) { // namespace or class scope
            if (is(t, "{")) {
                if (initializerBrace(stmt)) {
                    // A member's braced initializer: skip to its end.
                    int depth = 0;
                    // Leaves i on the closing brace, which the outer loop then steps past.
                    for (; i < tokens.size(); ++i) {
                        if (is(tokens[i], "{")) ++depth;
                        if (is(tokens[i], "}") && --depth == 0) break;
                    }
                    // A ")" stands for the skipped braces. Without it the member's name would
                    // still be last, and the constructor's body would be taken for one more
                    // initializer.
                    stmt.push_back({Kind::Punct, QStringLiteral(")"), t.line});
                    continue;
                }
                const Opened o = classify(stmt);
                if (o.scope == Scope::Body) {
                    // A function defined outside its class already carries the qualifier; one
                    // inside gets the open classes' names.
                    const QString name = o.name.contains(QLatin1String("::")) ? o.name : className() + o.name;
                    defs.push_back({name, stmt.empty() ? t.line : stmt.front().line, {}, false, {}});
                    open.push_back({Scope::Body, {}, int(defs.size()) - 1});
                } else {
                    open.push_back({o.scope, o.name, -1});
                }
                stmt.clear();
            } else if (is(t, "}")) {
                if (!open.empty()) open.pop_back();
                stmt.clear();
            } else if (is(t, ";")) {
                endStatement();
            } else if (!(stmt.empty() && (is(t, "public") || is(t, "private") || is(t, "protected") || is(t, ":")))) {
                // Access labels are dropped only at the start of a statement, so the "public" in
                // class A : public B stays.
                stmt.push_back(t);
            }
            continue;
        }
        // Inside a body or an initializer.
        Definition& d = defs[size_t(owner())];
        if (is(t, "{")) {
            open.push_back({Scope::Other, {}, owner()});
        } else if (is(t, "}")) {
            open.pop_back();
            if (owner() < 0) stmt.clear();
        } else if (t.kind == Kind::Literal) {
            // Runs on the joined text, so a statement split over literals is judged whole.
            if (writesSql(t.text)) d.statements << t.text;
        } else if (t.kind == Kind::Identifier) {
            const QString next = i + 1 < tokens.size() ? tokens[i + 1].text : QString();
            const bool afterUsing = i > 0 && (is(tokens[i - 1], "using") || is(tokens[i - 1], "typedef"));
            const bool member = i > 0 && (is(tokens[i - 1], ".") || is(tokens[i - 1], "->"));
            // Naming the type is enough, as in emplace(product_, db::Transaction::Lock::Read). A
            // following "&" or "*" only refers to a transaction begun elsewhere.
            if (transactionNames.contains(t.text) && !member && next != u"&" && next != u"*" && !afterUsing)
                d.transaction = true;
            // A Qt connection's own transaction() begins one as well.
            if (t.text == QLatin1String("transaction") && member && next == u"(") d.transaction = true;
            const bool assigned = next == u"=" && !(i + 2 < tokens.size() && is(tokens[i + 2], "="));
            Mention m{t.text, {}, member, next == u"(", assigned};
            // A qualifier written in place wins over one from a using-declaration, and a member
            // call such as x.applySchema() never takes the latter.
            if (i > 1 && is(tokens[i - 1], "::") && tokens[i - 2].kind == Kind::Identifier) m.qualifier = tokens[i - 2].text;
            else if (!member && brought.count(t.text)) m.qualifier = brought.at(t.text);
            d.mentions.push_back(m);
        }
    }
    // Function bodies that write nothing are returned as well, so callers can follow calls through
    // their mentions.
    return defs;
}

} // namespace writeplaces
