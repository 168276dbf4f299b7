#include "database/mdlConnection.h"

QString gBuiltConnString;
QString gConnOpenString;
QString gConnKind;
QString gConnServerPart;
QString gConnUserId;
QString gConnPassword;
QString gSqlServerName;
QString gSqlUserId;
QString gSqlPassword;
QString gSqlDatabaseName;
bool gConnTrusted = false;
QString gConnServer;
QString gConnDatabase;
QString gDatabasePassword;
QString gPickedAccessDb;
QString gPickedAccessDbFullPath;
QString gAccessDbPath;
bool gDotNetSqlClient = false;
bool gDotNetOleDb = false;
QString gDotNetDataStyle;
QString gDotNetServer;
QString gDotNetUserId;
QString gDotNetPassword;
QString gDataControlId;
QString gDotNetChosen;
bool gGridSorting = false;
bool gGridSortAndPage = false;
QString gSelectedTable;
QString gCurrentRsName;
QString gDataServerTable;

namespace mdlConnection {

void Reset() {
    for (QString* text : {&gBuiltConnString,  &gConnOpenString,  &gConnKind,
                          &gConnServerPart,   &gConnUserId,      &gConnPassword,
                          &gSqlServerName,    &gSqlUserId,       &gSqlPassword,
                          &gSqlDatabaseName,  &gConnServer,      &gConnDatabase,
                          &gDatabasePassword, &gPickedAccessDb,  &gPickedAccessDbFullPath,
                          &gAccessDbPath,     &gDotNetDataStyle, &gDotNetServer,
                          &gDotNetUserId,     &gDotNetPassword,  &gDataControlId,
                          &gSelectedTable,    &gCurrentRsName,   &gDataServerTable,
                          &gDotNetChosen})
        text->clear();
    gConnTrusted = false;
    gDotNetSqlClient = false;
    gDotNetOleDb = false;
    gGridSorting = false;
    gGridSortAndPage = false;
}

} // namespace mdlConnection
