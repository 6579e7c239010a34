// master_data_form: the window design of the master tables. A read-only list
// beside an entry frame of text boxes and a toolbar whose keys add, edit,
// delete, save and cancel; the company record is its single-record member
// without list. Each window is this class with its member declaration.
#pragma once

#include "masterdata/member.h"
#include "masterdata/party_table.h"

#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolBar;
class QGroupBox;

namespace masterdata {

class MasterDataForm : public QWidget {
    Q_OBJECT
public:
    explicit MasterDataForm(const MasterDataMember& member, QWidget* parent = nullptr);

    const MasterDataMember& member() const { return m_; }
    // The toolbar dispatch: the keys in the member's fixed order; any other key does nothing.
    void Toolbar2_ButtonClick(const QString& key);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWindow();
    void buildKeyRules();
    void Form_Load();
    void reloadList(int currentRow);
    int currentRow() const;
    std::optional<qint64> currentKey() const;
    PartyFields boxes() const;
    QList<QWidget*> entryBoxes() const;
    void setBoxesEnabled(bool on);
    void setButtons(bool entry);
    void focusBox(const QString& name);
    void refuse(const Refusal& r);

    // Parties
    void vClearPartyBoxes();
    void vBeginAddParty();
    void vBeginEditParty();
    void vSaveParty();
    void vCancelPartyEntry();
    void vDeleteParty();
    // The company record
    void vSaveCompany();
    void vBeginEditCompany();
    void vCancelCompanyEntry();

    void vCloseForm();

    const MasterDataMember& m_;
    PartyTable table_;
    bool bAdding = false;
    std::optional<qint64> editingKey_; // the row the edit key loaded
    std::optional<PartyRow> editingRow_; // and what it held then
    std::optional<PartyFields> companyRead_; // the company record as its edit loaded it

    QLabel* labhead_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
    QGroupBox* addFrm = nullptr;
    QComboBox* ComNo = nullptr;
    QLineEdit* TxtName = nullptr;
    QLineEdit* txttele = nullptr;
    QLineEdit* txtfax = nullptr;
    QLineEdit* txtaddress = nullptr;
    QWidget* txtmemo = nullptr; // a line box, or the company's three-line box
    QToolBar* Toolbar2 = nullptr;
    QList<QAction*> buttons_; // in index order, buttons_[0] is button 1
};

// The four windows under their own names.
MasterDataForm* supplier_base_form(QWidget* parent = nullptr);
MasterDataForm* saler_base_form(QWidget* parent = nullptr);
MasterDataForm* zhuangui_base_form(QWidget* parent = nullptr);
MasterDataForm* company_base(QWidget* parent = nullptr);

} // namespace masterdata
