#include "core/MainFrame.h"

#include <QWidget>

namespace tlm {

namespace {

MainFrame* g_mainFrame = nullptr;

}  // namespace

MainFrame* TheMainFrame()
{
    return g_mainFrame;
}

void InstallMainFrame(MainFrame* frame)
{
    g_mainFrame = frame;
}

QWidget* MainWindow()
{
    return g_mainFrame ? g_mainFrame->Window() : nullptr;
}

void SetMainWindowEnabled(bool enabled)
{
    if (g_mainFrame)
        g_mainFrame->Window()->setEnabled(enabled);
}

}  // namespace tlm
