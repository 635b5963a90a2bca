// Material rules and DP rule stacks: see krul_material_rule.h.
#include "model/rules/krul_material_rule.h"

#include "objectdb/pk_archive.h"

// Loads, writes and releases two independent records built from strings and arrays. Each reads its
// members in the order it writes them, behind the object part.
KrulMaterialRule::KrulMaterialRule(PkArchive& archive) : KlayObject(archive)
{
    // Both arrays have the same form, so the order alone tells them apart: two strings in M1 and
    // none in M2 are stored as 2, the two strings, 0.
    KparaReadStringArray(archive, m1);
    KparaReadStringArray(archive, m2);
}

void KrulMaterialRule::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KparaWriteStringArray(archive, m1);
    KparaWriteStringArray(archive, m2);
}

void KrulMaterialRule::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m1.Free();
    m2.Free();
}

KrulDPRuleStk::KrulDPRuleStk(PkArchive& archive) : KlayObject(archive)
{
    KparaReadString(archive, name);
    KparaReadWordArray(archive, values);
}

void KrulDPRuleStk::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KparaWriteString(archive, name);
    KparaWriteWordArray(archive, values);
}

void KrulDPRuleStk::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    name.Clear();
    values.Free();
}
