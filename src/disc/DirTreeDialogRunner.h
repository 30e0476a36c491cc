#pragma once

class QWidget;
class TNZTreeData;

// Shows the wizard "Verzeichnis- und Dateistruktur" over |parent|, starting
// from |data|'s rows when it holds any; on finishing |data| takes the rows,
// icons and options chosen. False when cancelled.
bool RunDirTreeWizard(TNZTreeData &data, QWidget *parent);
