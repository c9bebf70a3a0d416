/*
 * Builds memory as a host hands it to the plug-in, and turns host records and texts into forms a
 * test can compare. GuardedBlock is the base: text buffers, counted arrays and per-call blocks
 * keep their bytes in one, and the library table fills a counted array. ReadOnlyVector maps its
 * own pages, because it needs a different access on each side of its reference count. A test fills
 * the memory, makes the call, takes a snapshot and may pass that to leftByAStoppedCall; the
 * element and text functions decode what is found.
 */
#include "hostsim/host_blocks.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "hostsim/pages.h"

namespace hostsim {
namespace {

// The reference-count word of a counted array, read as the host's runtime reads it: the
// plug-in changes it with interlocked operations, from whatever thread calls it.
std::int32_t loadReferenceWord(const std::byte* first) {
    // The word lies eight bytes before entry 0 and must be aligned for a 32-bit atomic. The
    // const_cast is there because atomic_ref is given a non-const object; only a load follows.
    return std::atomic_ref<std::int32_t>(*reinterpret_cast<std::int32_t*>(const_cast<std::byte*>(first) - 8)).load();
}

using pages::Access;
using pages::pageSize;

// With 4096-byte pages, 1 and 4096 both give 4096, 4097 gives 8192 and 0 stays 0.
std::size_t roundToPages(std::size_t size) {
    const std::size_t page = pageSize();
    return (size + page - 1) / page * page;
}

}  // namespace

// For 10 bytes and 4096-byte pages, two pages are mapped, the second is closed, and the data
// starts at offset 4086. A size of 0 maps the guard page alone, so data_ points straight at it.
GuardedBlock::GuardedBlock(std::size_t size) : size_(size) {
    const std::size_t usable = roundToPages(size);
    mappingSize_ = usable + pageSize();
    mapping_ = pages::map(mappingSize_);
    pages::protect(mapping_ + usable, pageSize(), Access::None);
    // The block is pushed against its end, so its start is only as aligned as its size: a multiple
    // of 8 keeps 8-byte alignment, an odd size gives an odd address.
    data_ = mapping_ + usable - size;
}

GuardedBlock::~GuardedBlock() { pages::unmap(mapping_, mappingSize_); }

// Takes in the padding before the data but leaves out the last page, which would otherwise become
// readable and stop guarding.
void GuardedBlock::makeReadOnly() const { pages::protect(mapping_, mappingSize_ - pageSize(), Access::ReadOnly); }

ReadOnlyVector::ReadOnlyVector(const std::vector<std::uint64_t>& bits) : ReadOnlyVector(bits, 1, false) {}

ReadOnlyVector::ReadOnlyVector(const std::vector<std::uint64_t>& bits, std::int32_t constantReferenceCount)
    : ReadOnlyVector(bits, constantReferenceCount, true) {}

// Lays out a writable page, the read-only pages and a guard page. With a header of 4, the count
// word opens the read-only part and the reference count fills the last four bytes of the writable
// page; with 8, both words are read-only. Three doubles with a header of 4 take 28 bytes, rounded
// up to one page.
ReadOnlyVector::ReadOnlyVector(const std::vector<std::uint64_t>& bits, std::int32_t referenceCount,
                               bool readOnlyReferenceCount) {
    const std::size_t page = pageSize();
    // From the count word on, or from the reference count on, everything is read-only.
    const std::size_t header = readOnlyReferenceCount ? 8 : 4;
    const std::size_t readOnly = roundToPages(header + bits.size() * 8);
    mappingSize_ = page + readOnly + page;
    mapping_ = pages::map(mappingSize_);
    std::byte* const start = mapping_ + page;
    first_ = start + header;
    write<std::int32_t>(first_ - 8, 0, referenceCount);
    write<std::uint32_t>(first_ - 4, 0, static_cast<std::uint32_t>(bits.size()));
    for (std::size_t i = 0; i < bits.size(); ++i) write<std::uint64_t>(first_ + i * 8, 0, bits[i]);
    // Protection comes after all the writes above, which would fault on these pages otherwise.
    pages::protect(start, readOnly, Access::ReadOnly);
    pages::protect(start + readOnly, page, Access::None);
}

ReadOnlyVector::~ReadOnlyVector() { pages::unmap(mapping_, mappingSize_); }

std::int32_t ReadOnlyVector::referenceCount() const { return loadReferenceWord(first_); }
// Only for a vector made without a constant count: in the other layout the word is on a read-only
// page and this write faults.
void ReadOnlyVector::setReferenceCount(std::int32_t value) const { write<std::int32_t>(first_ - 8, 0, value); }

// The reference stays good while further blocks are added, because the vector holds pointers and
// growing it does not move the blocks.
GuardedBlock& CallBlocks::block(std::size_t size) {
    GuardedBlock& made = *blocks_.emplace_back(std::make_shared<GuardedBlock>(size));
    made.fill(std::byte{0xA5});
    return made;
}

std::vector<std::vector<std::byte>> CallBlocks::state() const {
    std::vector<std::vector<std::byte>> all;
    for (const auto& b : blocks_) all.push_back(b->snapshot());
    return all;
}

// A capacity of 0 still gets one unit of memory, so that there is room for a NUL, while capacity()
// goes on reporting 0.
TextBuffer::TextBuffer(std::size_t capacity, std::u16string_view initial)
    : block_(std::max<std::size_t>(capacity, 1) * 2), capacity_(capacity) {
    set(initial);
}

// The marker goes in first, since it covers every unit. With four units, "AB" gives A, B, NUL,
// marker; "ABCD" fills all four with no NUL, and anything longer is cut.
void TextBuffer::set(std::u16string_view initial) {
    const std::size_t units = block_.size() / 2;
    std::fill(this->units(), this->units() + units, kMarker);
    std::copy_n(initial.begin(), std::min(initial.size(), units), this->units());
    if (initial.size() < units) this->units()[initial.size()] = u'\0';
}

std::u16string TextBuffer::text() const {
    const char16_t* begin = units();
    const char16_t* end = std::find(begin, begin + block_.size() / 2, u'\0');
    return {begin, end};
}

// The block holds the reference count at 0, the entry count at 4 and entry 0 at 8. With a stride
// of 56 and 3 entries it is 176 bytes, and entry 2 ends right at the guard page. first_ has to be
// set before the count setters, which write relative to it.
HostArray::HostArray(std::size_t stride, std::uint32_t count)
    : stride_(stride), block_(std::make_unique<GuardedBlock>(8 + stride * count)) {
    block_->fill(std::byte{0});
    first_ = block_->data() + 8;
    setVariable(first_);
    setCount(count);
    setReferenceCount(1);
}

// Changes only what the host's variable holds; first_, and with it entry() and count(), stays on
// this object's own block.
void HostArray::setVariable(void* first) { write<void*>(variable_->data(), 0, first); }

// An empty array has no words before entry 0, hence the null check. The setters and
// referenceCount() have none and need an array with a block.
std::uint32_t HostArray::count() const { return first_ == nullptr ? 0 : read<std::uint32_t>(first_ - 4, 0); }
void HostArray::setCount(std::uint32_t count) const { write<std::uint32_t>(first_ - 4, 0, count); }
std::int32_t HostArray::referenceCount() const { return loadReferenceWord(first_); }
void HostArray::setReferenceCount(std::int32_t value) const { write<std::int32_t>(first_ - 8, 0, value); }

// Starts at the reference count, so a change to either header word shows as well as one to an
// entry.
std::vector<std::byte> HostArray::snapshot() const {
    return block_ == nullptr ? std::vector<std::byte>() : block_->snapshot();
}

// A table of no entries still has a block and a non-null pointer, with a count of 0.
LibraryTable::LibraryTable(const std::vector<Entry>& entries) : array_(56, static_cast<std::uint32_t>(entries.size())) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::byte* entry = array_.entry(i);
        // The host's own bytes hold something other than zero, so that reading them shows.
        std::memset(entry, 0x5A, 56);
        const std::u16string& name = entries[i].name;
        // All 17 units are written, so a short name is padded with NULs over bytes 0 to 33. Bytes
        // 34, 35 and 40 to 55 keep the 0x5A filling.
        for (std::size_t u = 0; u < 17; ++u) write<char16_t>(entry, u * 2, u < name.size() ? name[u] : u'\0');
        write<std::uint32_t>(entry, 36, entries[i].handle);
    }
}

// The other two vectors must be at least as long as `after`, whose size bounds the loops.
bool leftByAStoppedCall(const std::vector<std::byte>& after, const std::vector<std::byte>& untouched,
                        const std::vector<std::byte>& written, bool text) {
    if (!text) {
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != untouched[i] && after[i] != written[i]) return false;
        }
        return true;
    }
    const auto unit = [](const std::vector<std::byte>& bytes, std::size_t i) {
        return read<char16_t>(bytes.data(), i * 2);
    };
    const std::size_t units = after.size() / 2;
    std::size_t k = 0;
    while (k < units && unit(after, k) == unit(written, k)) ++k;
    if (k == units) return true;
    // At the first unit that differs from the whole text, the call either ended its part with a
    // NUL or had not yet written. With `written` as "AB" and `after` as "A", k is 1, unit 1 is the
    // NUL, and the units from 2 on must be untouched.
    if (unit(after, k) != u'\0' && unit(after, k) != unit(untouched, k)) return false;
    for (std::size_t i = k + 1; i < units; ++i) {
        if (unit(after, i) != unit(untouched, i)) return false;
    }
    return true;
}

namespace record {

// Writes the whole 32-byte slot, so nothing of a longer earlier text remains. A text of 16 units
// or more fills it without a NUL.
void setParamText(void* component, std::size_t index, std::u16string_view text) {
    const std::size_t base = kParamTexts + index * 32;
    for (std::size_t u = 0; u < 16; ++u) write<char16_t>(component, base + u * 2, u < text.size() ? text[u] : u'\0');
}

void setParamTexts(void* component, std::u16string_view valueList) {
    std::size_t index = 0;
    // A text is stored once its semicolon is found: "10;;30;" fills slots 0 to 2, the middle one
    // empty. Whatever follows the last semicolon is not stored, and slots not reached keep their
    // contents.
    for (std::size_t end = valueList.find(u';'); end != std::u16string_view::npos && index < 20;
         end = valueList.find(u';')) {
        setParamText(component, index++, valueList.substr(0, end));
        valueList.remove_prefix(end + 1);
    }
}

}  // namespace record

namespace element {

// Values are read as 64-bit patterns, not doubles, so that a NaN keeps its payload through
// readFields and writeFields.
Fields readFields(const void* record) {
    Fields f;
    f.tag = read<std::uint32_t>(record, kTag);
    f.type = read<std::uint16_t>(record, kType);
    f.componentIndex = read<std::uint32_t>(record, kComponentIndex);
    f.reserved = read<std::uint32_t>(record, kReserved);
    f.number = read<std::uint16_t>(record, kNumber);
    f.pinCount = read<std::uint16_t>(record, kPinCount);
    f.pinTags[0] = read<std::uint32_t>(record, kPin0Tag);
    f.pinTags[1] = read<std::uint32_t>(record, kPin1Tag);
    f.pins[0] = {read<std::uint16_t>(record, kPin0Number), read<std::uint8_t>(record, kPin0Flag),
                 read<std::int16_t>(record, kPoint0)};
    f.pins[1] = {read<std::uint16_t>(record, kPin1Number), read<std::uint8_t>(record, kPin1Flag),
                 read<std::int16_t>(record, kPoint1)};
    for (std::size_t i = 0; i < kValueCount; ++i) f.values[i] = read<std::uint64_t>(record, kValues + i * 8);
    return f;
}

// Touches these fields only; any other byte of the record stays as it was. A field added here
// belongs in readFields too.
void writeFields(void* record, const Fields& f) {
    write<std::uint32_t>(record, kTag, f.tag);
    write<std::uint16_t>(record, kType, f.type);
    write<std::uint32_t>(record, kComponentIndex, f.componentIndex);
    write<std::uint32_t>(record, kReserved, f.reserved);
    write<std::uint16_t>(record, kNumber, f.number);
    write<std::uint16_t>(record, kPinCount, f.pinCount);
    write<std::uint32_t>(record, kPin0Tag, f.pinTags[0]);
    write<std::uint32_t>(record, kPin1Tag, f.pinTags[1]);
    write<std::uint16_t>(record, kPin0Number, f.pins[0].number);
    write<std::uint8_t>(record, kPin0Flag, f.pins[0].flag);
    write<std::int16_t>(record, kPoint0, f.pins[0].point);
    write<std::uint16_t>(record, kPin1Number, f.pins[1].number);
    write<std::uint8_t>(record, kPin1Flag, f.pins[1].flag);
    write<std::int16_t>(record, kPoint1, f.pins[1].point);
    for (std::size_t i = 0; i < kValueCount; ++i) write<std::uint64_t>(record, kValues + i * 8, f.values[i]);
}

std::string describe(const Fields& f) {
    char line[160];
    std::snprintf(line, sizeof(line), "#%u type %u comp %u tag %08x res %u pins %u: (%u,%u)@%d (%u,%u)@%d values",
                  f.number, f.type, static_cast<unsigned>(f.componentIndex), static_cast<unsigned>(f.tag),
                  static_cast<unsigned>(f.reserved), f.pinCount, f.pins[0].number, f.pins[0].flag, f.pins[0].point,
                  f.pins[1].number, f.pins[1].flag, f.pins[1].point);
    std::string out = line;
    for (const std::uint64_t bits : f.values) {
        // A NaN is shown by its bits: its payload matters, and loading a signalling one
        // would change it.
        if ((bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (bits & 0x000FFFFFFFFFFFFFULL) != 0) {
            std::snprintf(line, sizeof(line), " nan:%016llx", static_cast<unsigned long long>(bits));
        } else {
            // An infinity has a NaN's exponent bits but a zero fraction, so it is printed here.
            // Seventeen significant digits keep any two different finite values apart.
            double value = 0;
            std::memcpy(&value, &bits, sizeof(value));
            std::snprintf(line, sizeof(line), " %.17g", value);
        }
        out += line;
    }
    return out;
}

}  // namespace element

std::u16string descriptor::label(const void* descriptor) {
    std::u16string text;
    // The field may be full with no NUL, so the unit count bounds the loop as well.
    for (std::size_t i = 0; i < kLabelUnits; ++i) {
        const auto unit = read<char16_t>(descriptor, kLabel + 2 * i);
        if (unit == u'\0') break;
        text += unit;
    }
    return text;
}

std::string utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            // Joins a surrogate pair and steps over its second unit: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200, which is 0x1F600, written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c = lead;
        std::size_t extra = 0;
        if (lead >= 0xF0) {
            c = lead & 0x07;
            extra = 3;
        } else if (lead >= 0xE0) {
            c = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xC0) {
            c = lead & 0x1F;
            extra = 1;
        }
        ++i;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. A sequence
        // cut off by the end of the text stops with the bits it has.
        for (; extra > 0 && i < text.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (c >= 0x10000) {
            // Past 16 bits a pair is needed: 0x1F600 leaves 0xF600, whose upper bits give D83D and
            // lower ten DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}
}  // namespace hostsim
