#pragma once
// What the program message sheet (1151) shares with the per-station message setting of
// 115: the text of the chosen message shown beside its number, and the three-column date
// groups that follow it.

#include "rules/RuleFamilies.h"

#include <QHash>
#include <QString>

namespace tlm {

// The text shown beside message number 0.
inline const QString kCancelMessageText = QStringLiteral("Cancel PGM MSG");

// The default text of message number (as shown, from 1) `number`: default_text of the
// first applicable default row of MMC 715 with that field index, as stored; "" when none
// applies.
QString DefaultMessageText(qint64 number);
// The default texts of every message number (as DefaultMessageText gives them), read at once.
QHash<qint64, QString> DefaultMessageTexts();

// The field of table 1151 that holds a port's own text of message number `number`; -1
// when the system kind keeps no own text for it.
int OwnTextField(qint64 number);

// Column 3 of the edited row gets the text of the message whose number (as the sheet
// shows it, from 1; 0 cancels) column 2 holds: the stored text of table 715, else the
// applicable default text of the number. With ownTexts, the numbers that the system kind
// keeps per port take the port's own text of table 1151 instead of a default text.
void ShowProgramMessageText(const RuleCell& cell, bool ownTexts);

// The date groups of columns 4, 5, 6, then 7, 8, 9 and on (column 1 counts as the first
// column of a group as well): a new first column empties the other two; the second is a
// month (1-12) unless the first holds "/", the third a day (1-31) only when it does.
// Columns 0, 2 and 3 have no rule here.
void RunMessageDateGroupRule(RuleCell& cell);

}  // namespace tlm
