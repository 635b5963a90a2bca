// Packages: see kpkg_package.h.
#include "model/layout/kpkg_package.h"

#include "model/layout/kpkg_container.h"
#include "objectdb/pk_archive.h"

// Builds a package by name or from an archive, writes it back, and deletes the objects it owns
// when it is destroyed. The archive constructor and Write must handle the fields in the same
// order. The name constructor binds m_owned to the database itself, while the other one fills it
// through Read.
KpkgPackage::KpkgPackage(const char* name) : KpartCodedObject(name)
{
    m_owned.Bind(GetDatabase());
}

KpkgPackage::KpkgPackage(PkArchive& archive) : KpartCodedObject(archive)
{
    for (std::int32_t& word : words)
        word = archive.ReadBe<std::int32_t>();
    m_codes = archive.ReadBe<std::uint32_t>();
    fifthWord = archive.ReadBe<std::int32_t>();
    m_owned.Read(archive);
}

KpkgPackage::~KpkgPackage()
{
    // The catch keeps a failed deletion from leaving the destructor, which would end the program.
    try {
        if (m_owned.Count() > 0) {
            SetModified();
            m_owned.DeleteAll();
        }
    } catch (const PkException&) {
        // A damaged object stays; the store is marked damaged and writes nothing more.
    }
}

void KpkgPackage::Write(PkArchive& archive)
{
    KlayIDObject::Write(archive);
    for (const std::int32_t word : words)
        archive.WriteBe<std::int32_t>(word);
    archive.WriteBe<std::uint32_t>(m_codes);
    archive.WriteBe<std::int32_t>(fifthWord);
    m_owned.Write(archive);
}

void KpkgPackage::ReleaseMembers()
{
    KlayIDObject::ReleaseMembers();
    m_owned.Free();
}

KlayDictionary* KpkgPackage::GetDictionary()
{
    return KpkgDictionaryOf(this, KpkgPackageDict);
}
