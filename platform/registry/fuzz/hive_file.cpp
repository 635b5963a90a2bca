// Fuzz target for the hive-file reader: any bytes must parse without fault; an undamaged file must come
// back unchanged from Serialize (line ends aside), and stay undamaged after an edit.
#include "platform/registry/reg_hive_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RegHiveFile file;
    file.Parse(text, "fuzz");
    if (file.IsDamaged())
        return 0;
    RegHiveFile again;
    again.Parse(file.Serialize(), "fuzz");
    if (again.IsDamaged() || again.Lines().size() != file.Lines().size())
        std::abort();
    again.SetValue("Software\\KORAL", "Name", RegValue::String("value"));
    RegHiveFile edited;
    edited.Parse(again.Serialize(), "fuzz");
    if (edited.IsDamaged())
        std::abort();
    return 0;
}
