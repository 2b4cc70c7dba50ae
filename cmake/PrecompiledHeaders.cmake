# Headers most sources include, compiled once per target instead of once per source
# (TLM_PCH). Only widely used headers are listed, so a source that forgets one of its own
# includes is still caught by a build with TLM_PCH=OFF.

set(TLM_PCH_HEADERS
  <algorithm> <array> <cstdint> <functional> <limits> <map> <memory> <optional> <set>
  <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer>
  <QVariant> <QVector>
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit>
  <QMessageBox> <QPushButton> <QWidget>)

set(TLM_TEST_PCH_HEADERS
  <gtest/gtest.h> <QTest> <QTemporaryDir> <QListWidget> <QTableWidget> <QMdiArea>
  <QMdiSubWindow> <chrono>)

# tlm_precompile(target [TESTS]): the target's sources start from the precompiled headers;
# TESTS adds the test framework's.
function(tlm_precompile target)
  if(NOT TLM_PCH)
    return()
  endif()
  set(headers ${TLM_PCH_HEADERS})
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers ${TLM_TEST_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
