#pragma once
// The tests' own main window: a plain window with an MDI area, a tree pane and the link's
// two timers, installed as the MainFrame (core/MainFrame.h) while it exists, so the sheet
// window, the link, printing and transfer run without the program's main window. It has no
// menus or toolbar; the status panels and the passing status note keep their texts.

#include "core/MainFrame.h"

#include <QMdiArea>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <array>

namespace tlm::test {

class StandInMainFrame : public MainFrame {
public:
    StandInMainFrame()
    {
        m_window.setObjectName(QStringLiteral("StandInMainFrame"));
        auto* layout = new QVBoxLayout(&m_window);
        m_treePane = new QWidget(&m_window);
        m_tree = new QTreeWidget(m_treePane);
        m_area = new QMdiArea(&m_window);
        layout->addWidget(m_treePane);
        layout->addWidget(m_area, 1);
        m_window.resize(1024, 768);
        InstallMainFrame(this);
    }
    ~StandInMainFrame() override
    {
        if (TheMainFrame() == this)
            InstallMainFrame(nullptr);
    }
    StandInMainFrame(const StandInMainFrame&) = delete;
    StandInMainFrame& operator=(const StandInMainFrame&) = delete;

    QWidget* Window() override { return &m_window; }
    QMdiArea* MdiArea() const override { return m_area; }
    QWidget* TreePane() const override { return m_treePane; }
    QTreeWidget* TreeView() const override { return m_tree; }
    QAction* MenuItem(MenuArray, int) const override { return nullptr; }
    QAction* ToolButton(int) const override { return nullptr; }
    void SetStatusPanel(int panel, const QString& text) override
    {
        if (panel >= 1 && panel <= int(m_status.size()))
            m_status[panel - 1] = text;
    }
    void ShowStatusMessage(const QString& text) override { m_message = text; }
    QTimer* LockOutTimer() const override { return const_cast<QTimer*>(&m_lockOut); }
    QTimer* AliveTimer() const override { return const_cast<QTimer*>(&m_alive); }

    QString StatusMessage() const { return m_message; }
    QString StatusPanel(int panel) const
    {
        return panel >= 1 && panel <= int(m_status.size()) ? m_status[panel - 1] : QString();
    }

private:
    QWidget m_window;
    QMdiArea* m_area = nullptr;
    QWidget* m_treePane = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTimer m_lockOut;
    QTimer m_alive;
    std::array<QString, 6> m_status;
    QString m_message;
};

}  // namespace tlm::test
