#include "database/CurrentConnection.h"

bool CurrentConnection::HasUserID() const {
    return !strUserIDProp.trimmed().isEmpty();
}

bool CurrentConnection::Trusted() const {
    return strUserIDProp == QLatin1String("Trusted");
}
