#pragma once
// What the stand-ins of functions not built yet share: the plain "not available" message,
// and the report of the call to a test's gServiceCallHook (Services.h).

#include <QString>

class QWidget;

namespace tlm {

void ShowNotAvailable(QWidget* parent = nullptr);
void ReportServiceCall(const QString& call);

}  // namespace tlm
