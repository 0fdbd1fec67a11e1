#include "reportdoc/KavItemUserData.h"

#include "document/model/Section.h"

CKavSection* CKavItemUserData::GetSection() const
{
    return dynamic_cast<CKavSection*>(object_.Get());
}
