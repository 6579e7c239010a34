// The rights dialog: the seventeen rights of the new or changed user; its OK
// writes the whole user row, taking the ID, name, password and group that the
// user dialog handed over.
#pragma once

#include "accounts/dependent_window.h"
#include "accounts/rights.h"
#include "accounts/users.h"

#include <array>
#include <optional>

class QCheckBox;

namespace accounts {

class userrightfrm : public DependentWindow {
    Q_OBJECT
public:
    explicit userrightfrm(QWidget* parent = nullptr);

    void cmdok_Click();
    void cmdcancel_Click();

protected:
    void endRequest() override;
    void closeEvent(QCloseEvent* e) override;
    // For an edit captioned "用户权限修改 ..." with the selected row's rights.
    void showEvent(QShowEvent* e) override;

private:
    bool save(bool isAdd);
    bool askCancel() const;

    std::array<QCheckBox*, kRightCount> boxes_{};
    bool confirmedClose_ = false;
    std::optional<UserRecord> read_; // the user being changed, as this dialog read it
};

} // namespace accounts
