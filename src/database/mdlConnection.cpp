#include "database/mdlConnection.h"

QString gPickedAccessDb;
bool gDotNetSqlClient = false;
bool gDotNetOleDb = false;
QString gDotNetDataStyle;
