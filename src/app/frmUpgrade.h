#pragma once
// The data version choice: lists every data version above gDbVersion, newest first, and
// sets gDbVersion and gUpgradeGoOn. Shown modal; it only chooses, the callers copy
// templates and convert.

#include <QDialog>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tlm {

class frmUpgrade : public QDialog {
    Q_OBJECT
public:
    explicit frmUpgrade(QWidget* parent = nullptr);

    // Index 0 OK, 1 Cancel. OK takes the version whose rwq is the text of cboVersion up
    // to the second character after its first "."; a text that matches no version keeps
    // gDbVersion but still counts as OK.
    void cmdButtons_Click(int index);

    QLabel* lblVersion = nullptr;
    QComboBox* cboVersion = nullptr;
    QTableWidget* grdVersion = nullptr;
    std::array<QPushButton*, 2> cmdButtons{};
    std::array<QLabel*, 3> Label1{};

protected:
    void showEvent(QShowEvent* event) override;
    // The title bar's close button and Escape: the same as Cancel.
    void reject() override;

private:
    struct VersionRow {
        std::int16_t current = 0;
        QString versionText;
        QString rwq;
        QString versionLabel;
    };
    void LoadVersions();

    QVector<VersionRow> m_versions;  // version_info, highest current first
};

void ShowUpgradeDialog(QWidget* parent);

}  // namespace tlm
