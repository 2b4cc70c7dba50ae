#include "app/frmAbout.h"

namespace tlm {

void ShowAboutDialog(QWidget* parent)
{
    (void)parent;
}

}  // namespace tlm
