#pragma once
// The new-database dialog: makes a customer file at gDbPath from a template, shown modal.

class QWidget;

namespace tlm {

void ShowNewDatabaseDialog(QWidget* parent);

}  // namespace tlm
