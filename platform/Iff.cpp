#include "Iff.h"

#include "Exec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t READ_BLOCK = 65536;

uint8_t emptyData[1];

uint64_t PairKey(uint32_t type, uint32_t id) { return (uint64_t(type) << 32) | id; }

uint32_t GetBE32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Four printable ASCII characters, the first not a blank.
bool ValidID(uint32_t id)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned c = (id >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return (id >> 24) != ' ';
}

bool IsGroupID(uint32_t id)
{
    return id == ID_FORM || id == ID_LIST || id == ID_CAT || id == ID_PROP;
}

struct Registration;

struct PropRecord {
    StoredProperty        sp;
    std::vector<uint8_t>  data;
    Registration         *reg;
    PropRecord           *hidden;   // the record of an enclosing group that this one hides
    size_t                depth;    // stack depth of the group that owns it
};

// Where a group keeps the data of its collection items: small chunks side by side in blocks
// that never move (one allocation for many chunks, and no header per chunk), larger ones each in
// their own buffer, grown only as their bytes arrive.
class ChunkArena {
public:
    static constexpr size_t BLOCK = 65536;

    // Room for size bytes that stays where it is until the arena ends.
    uint8_t *smallRoom(size_t size)
    {
        if (size > left_) {
            blocks_.push_back(std::make_unique<uint8_t[]>(BLOCK));
            room_ = blocks_.back().get();
            left_ = BLOCK;
        }
        uint8_t *at = room_;
        room_ += size;
        left_ -= size;
        return at;
    }

    std::vector<uint8_t> &largeBuffer()
    {
        large_.emplace_back();
        return large_.back();
    }

private:
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    std::deque<std::vector<uint8_t>>        large_;
    uint8_t *room_ = nullptr;
    size_t   left_ = 0;
};

struct Registration {
    bool            prop = false;
    bool            collection = false;
    bool            stop = false;
    PropRecord     *visibleProp = nullptr;
    CollectionItem *visibleItems = nullptr;
    size_t          itemsDepth = 0;     // stack depth of the group that added the newest item
};

struct GroupItems {
    std::deque<CollectionItem> records;    // grows without moving the records handed out
    ChunkArena                 data;
};

// What a group changed in a registration's item chain, to be undone when the group ends.
struct ItemsUndo {
    Registration   *reg;
    CollectionItem *items;
    size_t          depth;
};

struct Context {
    uint32_t id;
    uint32_t type;
    uint64_t end;           // stream offset at which the group's data ends
    bool     padAfter;      // an odd-sized group followed by a pad byte in its parent
    std::vector<std::unique_ptr<PropRecord>> props;
    std::unique_ptr<GroupItems> items;     // made with the group's first collection item
    std::vector<ItemsUndo> itemsUndo;
};

} // namespace

struct IFFState {
    bool     dosStream = false;
    bool     open = false;
    long     status = 0;        // IFFERR_EOF or the error that ended the scan; sticky
    bool     padPending = false;    // the stop chunk just returned has a pad byte to read
    uint64_t pos = 0;               // bytes consumed since OpenIFF
    FILE    *in = nullptr;
    std::unordered_map<uint64_t, Registration> registry;
    std::vector<Context> stack;
    std::array<uint8_t, READ_BLOCK> skipBuffer;
    uint32_t itemsStored = 0;
};

namespace {

bool ReadExact(IFFState &st, uint8_t *buffer, size_t n)
{
    const size_t got = std::fread(buffer, 1, n, st.in);
    st.pos += got;
    return got == n;
}

// A length from the file is never trusted with an allocation: the buffer grows only as bytes
// arrive, so memory stays within twice what the stream really holds.
bool ReadData(IFFState &st, uint32_t size, std::vector<uint8_t> &out)
{
    uint64_t left = size;
    while (left > 0) {
        const size_t have = out.size();
        const size_t step = size_t(std::min<uint64_t>(left, std::max(have, READ_BLOCK)));
        out.resize(have + step);
        const size_t got = std::fread(out.data() + have, 1, step, st.in);
        st.pos += got;
        if (got < step)
            return false;
        left -= step;
    }
    return true;
}

bool Skip(IFFState &st, uint64_t n)
{
    while (n > 0) {
        const size_t step = size_t(std::min<uint64_t>(n, st.skipBuffer.size()));
        const size_t got = std::fread(st.skipBuffer.data(), 1, step, st.in);
        st.pos += got;
        if (got < step)
            return false;
        n -= step;
    }
    return true;
}

void *DataPointer(std::vector<uint8_t> &data)
{
    return data.empty() ? static_cast<void *>(emptyData) : static_cast<void *>(data.data());
}

void StoreProp(IFFState &st, Registration &reg, std::vector<uint8_t> &&data)
{
    const size_t depth = st.stack.size();
    PropRecord *rec = reg.visibleProp;
    if (!rec || rec->depth != depth) {
        auto fresh = std::make_unique<PropRecord>();
        fresh->reg = &reg;
        fresh->hidden = reg.visibleProp;
        fresh->depth = depth;
        rec = fresh.get();
        st.stack.back().props.push_back(std::move(fresh));
        reg.visibleProp = rec;
    }
    rec->data = std::move(data);
    rec->sp.sp_Size = int32_t(rec->data.size());
    rec->sp.sp_Data = DataPointer(rec->data);
}

// Reads a collection chunk of size bytes into the current group and makes it the newest item
// of the registration.
bool ReadItem(IFFState &st, Registration &reg, uint32_t size)
{
    Context &top = st.stack.back();
    if (!top.items)
        top.items = std::make_unique<GroupItems>();
    void *data = emptyData;
    if (size > ChunkArena::BLOCK) {
        std::vector<uint8_t> &buffer = top.items->data.largeBuffer();
        if (!ReadData(st, size, buffer))
            return false;
        data = buffer.data();
    } else if (size > 0) {
        uint8_t *room = top.items->data.smallRoom(size);
        if (!ReadExact(st, room, size))
            return false;
        data = room;
    }
    const size_t depth = st.stack.size();
    if (reg.itemsDepth != depth) {
        top.itemsUndo.push_back(ItemsUndo{&reg, reg.visibleItems, reg.itemsDepth});
        reg.itemsDepth = depth;
    }
    top.items->records.push_back(CollectionItem{reg.visibleItems, int32_t(size), data, ++st.itemsStored});
    reg.visibleItems = &top.items->records.back();
    return true;
}

void PopContext(IFFState &st)
{
    Context &top = st.stack.back();
    for (auto &rec : top.props)
        rec->reg->visibleProp = rec->hidden;
    for (auto it = top.itemsUndo.rbegin(); it != top.itemsUndo.rend(); ++it) {
        it->reg->visibleItems = it->items;
        it->reg->itemsDepth = it->depth;
    }
    st.stack.pop_back();
}

void ResetParse(IFFState &st)
{
    while (!st.stack.empty())
        PopContext(st);
    st.open = false;
    st.status = 0;
    st.padPending = false;
    st.pos = 0;
    st.in = nullptr;
}

// One step of the scan: on to the end of the next stop chunk, the end of the top-level group,
// or the first damage.
long ScanToStop(IFFState &st)
{
    uint8_t header[8];
    if (st.padPending) {
        st.padPending = false;
        if (!ReadExact(st, header, 1))
            return IFFERR_READ;
    }
    for (;;) {
        Context &top = st.stack.back();
        const uint64_t left = top.end - st.pos;
        if (left == 0) {
            const bool pad = top.padAfter;
            PopContext(st);
            if (st.stack.empty())
                return IFFERR_EOF;
            if (pad && !ReadExact(st, header, 1))
                return IFFERR_READ;
            continue;
        }
        if (left < 8)
            return IFFERR_MANGLED;
        if (!ReadExact(st, header, 8))
            return IFFERR_READ;
        const uint32_t id = GetBE32(header);
        const uint32_t size = GetBE32(header + 4);
        if (!ValidID(id))
            return IFFERR_SYNTAX;
        if (size > left - 8)
            return IFFERR_MANGLED;
        // A pad byte that the enclosing group has no room for is taken as left out.
        const bool pad = (size & 1) && size < left - 8;

        if (IsGroupID(id)) {
            if (size < 4)
                return IFFERR_SYNTAX;
            if (!ReadExact(st, header, 4))
                return IFFERR_READ;
            const uint32_t type = GetBE32(header);
            if (!ValidID(type))
                return IFFERR_SYNTAX;
            if (st.stack.size() >= IFF_MAXDEPTH)
                return IFFERR_MANGLED;
            Context group{};
            group.id = id;
            group.type = type;
            group.end = st.pos + (size - 4);
            group.padAfter = pad;
            st.stack.push_back(std::move(group));
            continue;
        }

        const auto found = st.registry.find(PairKey(top.type, id));
        if (found == st.registry.end()) {
            if (!Skip(st, size))
                return IFFERR_SEEK;
            if (pad && !ReadExact(st, header, 1))
                return IFFERR_READ;
            continue;
        }
        Registration &reg = found->second;
        if (reg.prop || reg.collection) {
            if (reg.collection && !ReadItem(st, reg, size))
                return IFFERR_READ;
            if (reg.prop) {
                std::vector<uint8_t> data;
                if (reg.collection) {
                    const auto *item = static_cast<const uint8_t *>(reg.visibleItems->ci_Data);
                    data.assign(item, item + size);
                } else if (!ReadData(st, size, data)) {
                    return IFFERR_READ;
                }
                StoreProp(st, reg, std::move(data));
            }
        } else if (!Skip(st, size)) {
            return IFFERR_READ;
        }
        if (reg.stop) {
            st.padPending = pad;
            return IFFERR_EOC;
        }
        if (pad && !ReadExact(st, header, 1))
            return IFFERR_READ;
    }
}

long Register(IFFHandle *iff, uint32_t type, uint32_t id, bool Registration::*kind)
{
    if (!iff || !iff->state)
        return IFFERR_NOMEM;
    try {
        iff->state->registry[PairKey(type, id)].*kind = true;
    } catch (const std::bad_alloc &) {
        return IFFERR_NOMEM;
    }
    return 0;
}

Registration *FindRegistration(IFFHandle *iff, uint32_t type, uint32_t id)
{
    if (!iff || !iff->state || !iff->state->open)
        return nullptr;
    const auto found = iff->state->registry.find(PairKey(type, id));
    return found == iff->state->registry.end() ? nullptr : &found->second;
}

} // namespace

IFFHandle *AllocIFF()
{
    auto *iff = static_cast<IFFHandle *>(AllocVecClear(sizeof(IFFHandle)));
    if (!iff) {
        errno = ENOMEM;
        return nullptr;
    }
    iff->state = new (std::nothrow) IFFState;
    if (!iff->state) {
        FreeVecMem(iff);
        errno = ENOMEM;
        return nullptr;
    }
    return iff;
}

void FreeIFF(IFFHandle *iff)
{
    if (!iff)
        return;
    delete iff->state;
    FreeVecMem(iff);
}

void InitIFFasDOS(IFFHandle *iff)
{
    if (iff && iff->state)
        iff->state->dosStream = true;
}

long OpenIFF(IFFHandle *iff, long rwMode)
{
    if (!iff || !iff->state)
        return IFFERR_NOMEM;
    IFFState &st = *iff->state;
    ResetParse(st);
    if (!st.dosStream)
        return IFFERR_NOHOOK;
    if (rwMode != IFFF_READ)
        return IFFERR_WRITE;
    if (!iff->iff_Stream)
        return IFFERR_READ;
    st.in = iff->iff_Stream;

    uint8_t header[12];
    if (!ReadExact(st, header, sizeof header))
        return IFFERR_NOTIFF;
    const uint32_t id = GetBE32(header);
    const uint32_t size = GetBE32(header + 4);
    const uint32_t type = GetBE32(header + 8);
    if ((id != ID_FORM && id != ID_LIST && id != ID_CAT) || size < 4 || !ValidID(type))
        return IFFERR_NOTIFF;
    try {
        Context group{};
        group.id = id;
        group.type = type;
        group.end = st.pos + (size - 4);
        group.padAfter = false;     // nothing after the top-level group is read
        st.stack.push_back(std::move(group));
    } catch (const std::bad_alloc &) {
        return IFFERR_NOMEM;
    }
    st.open = true;
    return 0;
}

void CloseIFF(IFFHandle *iff)
{
    if (iff && iff->state)
        ResetParse(*iff->state);
}

long PropChunk(IFFHandle *iff, uint32_t type, uint32_t id)
{
    return Register(iff, type, id, &Registration::prop);
}

long CollectionChunk(IFFHandle *iff, uint32_t type, uint32_t id)
{
    return Register(iff, type, id, &Registration::collection);
}

long StopOnExit(IFFHandle *iff, uint32_t type, uint32_t id)
{
    return Register(iff, type, id, &Registration::stop);
}

long ParseIFF(IFFHandle *iff, long /*control*/)
{
    if (!iff || !iff->state || !iff->state->open)
        return IFFERR_NOSCOPE;
    IFFState &st = *iff->state;
    if (st.status != 0)
        return st.status;
    long result;
    try {
        result = ScanToStop(st);
    } catch (const std::bad_alloc &) {
        result = IFFERR_NOMEM;
    }
    if (result != IFFERR_EOC)
        st.status = result;
    return result;
}

StoredProperty *FindProp(IFFHandle *iff, uint32_t type, uint32_t id)
{
    Registration *reg = FindRegistration(iff, type, id);
    return reg && reg->visibleProp ? &reg->visibleProp->sp : nullptr;
}

CollectionItem *FindCollection(IFFHandle *iff, uint32_t type, uint32_t id)
{
    Registration *reg = FindRegistration(iff, type, id);
    return reg ? reg->visibleItems : nullptr;
}
