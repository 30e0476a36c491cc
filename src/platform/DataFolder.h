#pragma once

#include <QString>

// Where files that belong to the user rather than to the program live
// (saved gradients, custom colours, the thumbnail cache).
class DataFolderLocation
{
public:
    // |dataHome| is the user's data location ($XDG_DATA_HOME); |programDir|
    // the folder of the program, used when the data folder cannot be made.
    DataFolderLocation(QString dataHome, QString programDir);

    // The location of the running program.
    static DataFolderLocation forUser();

    // dataHome/Korvalind/Rondisc/, created with its parents when missing, or
    // the program folder when it cannot be created. Always ends with '/'.
    QString folder() const;

    // folder() + name. When that file is missing but the program folder has
    // one of that name, it is moved into the data folder first; a failed move
    // is ignored and the data-folder path returned all the same.
    QString file(const QString &name) const;

private:
    QString m_dataHome;
    QString m_programDir;
};

// The per-user data folder of the running program, ending with '/'.
QString DataFolder();

// The path of a data file in DataFolder(), moved there from the program's
// folder when only that copy exists.
QString DataFile(const QString &name);
