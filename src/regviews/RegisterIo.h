#pragma once
// Moves a register view's registers between the board and its copy through
// the current access object: the load plan, and single writes and read-backs
// in the group's space.

#include <cstdint>
#include <span>

#include "access/DeviceContext.h"
#include "regviews/RegisterCopy.h"

class RegisterIo {
public:
    explicit RegisterIo(DeviceContext& ctx) : m_ctx(ctx) {}

    // Runs every step of the plan into a fresh copy; false at the first
    // failure, which leaves the copy as it was.
    bool Load(std::span<const LoadStep> plan, RegisterCopy& copy);
    bool Write(RegisterSpace space, uint32_t offset, uint32_t value);
    bool Read(RegisterSpace space, uint32_t offset, uint32_t& value);

private:
    CChipAccess& Access();
    bool LoadStepInto(const LoadStep& step, RegisterCopy& copy);
    static void FileFirst(RegisterCopy& copy, RegisterSpace space, uint32_t offset, uint32_t value);

    DeviceContext& m_ctx;
};
