#include "pos/vip_register.h"

#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/formats.h"

#include <cstring>

namespace pos {

namespace {

const char* const kColumns = "CardNo, Name, ID_Card, Sex, Tele, MoveTele, Address, Birth, Post, \"Date\", Memo";

QVariantList values(const VipCard& c)
{
    return {c.CardNo, c.Name, c.ID_Card, c.Sex, c.Tele, c.MoveTele, c.Address, c.Birth, c.Post, c.Date, c.Memo};
}

const VipBoxRule kRules[] = {
    {"idtxt", true, nullptr, 0, "", "nametxt"},
    {"nametxt", true, nullptr, 0, "", "ID_Cardtxt"},
    {"ID_Cardtxt", true, "0123456789", 18, "", "sextxt"},
    {"sextxt", false, nullptr, 0, "", "teletxt"},
    {"teletxt", true, "0123456789*-_", 18, "*-_", "moveteletxt"},
    {"moveteletxt", true, "0123456789", 12, "", "addresstxt"},
    {"addresstxt", true, nullptr, 0, "", "posttxt"},
    {"posttxt", true, "0123456789", 6, "", "memotxt"},
    {"memotxt", true, nullptr, 0, "", "cmdok"},
};

} // namespace

std::optional<VipRefusal> checkVipEntry(const VipCard& c)
{
    const QString title = msgbox::kTitle;
    if (c.CardNo.isEmpty()) return VipRefusal{QStringLiteral("卡号不能为空！"), title, QStringLiteral("idtxt")};
    if (c.Name.isEmpty()) return VipRefusal{QStringLiteral("会员名不能为空！"), title, QStringLiteral("nametxt")};
    if (!c.ID_Card.isEmpty() && c.ID_Card.size() != 15 && c.ID_Card.size() != 18)
        return VipRefusal{QStringLiteral("身份证号码是由15位或者18位的阿拉伯数字组成！"), QStringLiteral("Olvaru软件"),
                          QStringLiteral("ID_Cardtxt")};
    const QString& m = c.MoveTele;
    if (!m.isEmpty() && m.size() != (m.startsWith(u'0') ? 12 : 11))
        return VipRefusal{QStringLiteral("手机号码是由11位或者12位（外加一位0）的阿拉伯数字组成！"), title,
                          QStringLiteral("moveteletxt")};
    if (!c.Post.isEmpty() && c.Post.size() != 6)
        return VipRefusal{QStringLiteral("邮政编码是由6位的阿拉伯数字组成！"), title, QStringLiteral("posttxt")};
    return std::nullopt;
}

bool sexAccepted(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QStringLiteral("男") || t == QStringLiteral("女");
}

const VipBoxRule* vipBoxRule(const QString& box)
{
    for (const VipBoxRule& r : kRules)
        if (box == QLatin1String(r.box)) return &r;
    return nullptr;
}

bool vipKeyAccepted(const VipBoxRule& rule, const QString& text, QChar key)
{
    if (key == u'\r' || key == u'\b' || key == QChar(27)) return true;
    const char c = key.unicode() < 128 ? char(key.unicode()) : 0;
    if (rule.keys && (!c || !std::strchr(rule.keys, c))) return false;
    if (rule.cap && text.size() >= rule.cap) return c && std::strchr(rule.capFree, c);
    return true;
}

QString containsPattern(const QString& typed, bool wildcards)
{
    QString p = QStringLiteral("%");
    for (const QChar c : typed) {
        if (c == u'%' || c == u'_' || c == u'\\') p += u'\\', p += c;
        else if (wildcards && c == u'*') p += u'%';
        else if (wildcards && c == u'?') p += u'_';
        else p += c;
    }
    return p + u'%';
}

VipQueryBuild vipQuery(const VipCard& criteria, const QString& birthTo, const QString& dateTo)
{
    QStringList where;
    QVariantList args;
    const std::pair<const char*, const QString*> contains[] = {
        {"CardNo", &criteria.CardNo},   {"Name", &criteria.Name},         {"ID_Card", &criteria.ID_Card},
        {"Address", &criteria.Address}, {"Memo", &criteria.Memo},         {"Tele", &criteria.Tele},
        {"MoveTele", &criteria.MoveTele}, {"Sex", &criteria.Sex}};
    for (const auto& [column, value] : contains) {
        if (value->trimmed().isEmpty()) continue;
        where << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QLatin1String(column));
        args << containsPattern(value->trimmed(), true);
    }
    if (!criteria.Post.trimmed().isEmpty()) where << QStringLiteral("Post = ?"), args << criteria.Post.trimmed();
    const struct {
        const char* column;
        QString from, to;
        const char* refusal;
    } ranges[] = {{"Birth", criteria.Birth.trimmed(), birthTo.trimmed(), "查询条件中生日日期前者大于后者，请重新选择日期范围！"},
                  {"\"Date\"", criteria.Date.trimmed(), dateTo.trimmed(), "查询条件中申请日期前者大于后者，请重新选择日期范围！"}};
    for (const auto& r : ranges) {
        if (!r.from.isEmpty() && !r.to.isEmpty() && r.from > r.to) return {std::nullopt, QString::fromUtf8(r.refusal)};
        // Bounds compare as text, which orders "yyyy-mm-dd" by time.
        if (!r.from.isEmpty()) where << QStringLiteral("%1 >= ? COLLATE BINARY").arg(QLatin1String(r.column)), args << r.from;
        if (!r.to.isEmpty()) where << QStringLiteral("%1 <= ? COLLATE BINARY").arg(QLatin1String(r.column)), args << r.to;
    }
    VipListQuery q;
    if (!where.isEmpty()) q.from += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    q.args = args;
    return {q, {}};
}

int VipRegister::vGreetBirthdays(const QDate& today)
{
    const QString t = isoDate(today);
    db::Transaction tx(product_);
    product_.run(QStringLiteral("DELETE FROM shengri_name"));
    const int n = product_
                      .run(QStringLiteral("INSERT INTO shengri_name (CardNo, name) SELECT CardNo, Name FROM VIP_Data "
                                          "WHERE substr(Birth, 6, 2) = ? AND substr(Birth, 9, 2) = ?"),
                           {t.mid(5, 2), t.mid(8, 2)})
                      .rowsAffected;
    tx.commit();
    return n;
}

bool VipRegister::greetOnSave(const VipCard& card, const QDate& today)
{
    if (card.Birth.trimmed().right(5) != isoDate(today).right(5)) return false;
    const QString name = card.Name.trimmed();
    if (product_.value(QStringLiteral("SELECT count(*) FROM shengri_name WHERE name = ?"), {name}).toInt() > 0) return false;
    msgbox::untitled(QStringLiteral("祝贺您！") + name + QStringLiteral("，今天是您的生日！祝您生日快乐！"), msgbox::Icon::None);
    product_.run(QStringLiteral("INSERT INTO shengri_name (name) VALUES (?)"), {name});
    return true;
}

qint64 VipRegister::add(const VipCard& card)
{
    return product_
        .run(QStringLiteral("INSERT INTO VIP_Data (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?)").arg(QLatin1String(kColumns)),
             values(card))
        .lastInsertId.toLongLong();
}

bool VipRegister::update(qint64 no, const VipCard& read, const VipCard& card)
{
    QVariantList args = values(card);
    args << no;
    db::Transaction tx(product_);
    if (stored(no) != read) return false;
    product_.run(QStringLiteral("UPDATE VIP_Data SET CardNo = ?, Name = ?, ID_Card = ?, Sex = ?, Tele = ?, MoveTele = ?, "
                                "Address = ?, Birth = ?, Post = ?, \"Date\" = ?, Memo = ? WHERE \"No\" = ?"),
                 args);
    tx.commit();
    return true;
}

bool VipRegister::remove(qint64 no, const VipCard& shown)
{
    db::Transaction tx(product_);
    if (stored(no) != shown) return false;
    product_.run(QStringLiteral("DELETE FROM VIP_Data WHERE \"No\" = ?"), {no});
    tx.commit();
    return true;
}

VipCard VipRegister::fromColumns(const std::function<QVariant(int)>& column)
{
    VipCard c;
    QString* fields[] = {&c.CardNo, &c.Name, &c.ID_Card, &c.Sex, &c.Tele, &c.MoveTele, &c.Address, &c.Birth, &c.Post, &c.Date, &c.Memo};
    for (int i = 0; i < 11; ++i) {
        const QVariant v = column(i);
        *fields[i] = v.isNull() ? QString() : v.toString();
    }
    return c;
}

std::optional<VipCard> VipRegister::stored(qint64 no)
{
    const auto r = product_.first(QStringLiteral("SELECT %1 FROM VIP_Data WHERE \"No\" = ?").arg(QLatin1String(kColumns)), {no});
    if (!r) return std::nullopt;
    return fromColumns([&](int i) { return r->value(i); });
}

VipCard VipRegister::card(qint64 no) { return stored(no).value_or(VipCard{}); }

} // namespace pos
