// A text-store schema with one item of every type, shared by the store's tests.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "foundation/CColor24.h"
#include "foundation/CFileStorage.h"
#include "foundation/VectorMath.h"

// An object with its own text form; a value "throw" makes its reader fail.
struct TextObject : CIniObject
{
    std::string text;
    std::string written;  // what WriteValue writes, with its line end
    void ReadValue(char* value) override
    {
        if (std::string(value) == "throw")
            throw std::runtime_error("bad value");
        text = value;
    }
    void WriteValue(FILE* file) override { std::fputs(written.c_str(), file); }
};

struct Settings
{
    int32_t music = -1;
    float speed = -1.0f;
    int32_t four[4] = {-1, -1, -1, -1};
    CStr nickname;
    CColor24 background{9, 9, 9};
    int32_t unknown = -1;
    float matrix[16] = {};
    Vec3 eye{-1.0f, -1.0f, -1.0f};
    TextObject board;
    int32_t odd = -1;

    // Binds every member to store under section "Settings" (and "Board" for the object).
    void Bind(CFileStorage& store)
    {
        store.SetHeader("Test header\nsecond header line");
        CIniPartition* s = store.AddPartition("Settings");
        s->AddItem("Music", &music, INI_INT);
        s->AddItem("Speed", &speed, INI_FLOAT);
        s->AddItem("Four", four, INI_INT4);
        s->AddItem("Nickname", &nickname, INI_STRING);
        s->AddItem("m_cBackground", &background, INI_COLOR);
        s->AddItem("Unknown", &unknown, INI_NONE);
        s->AddItem("Matrix", matrix, INI_MATRIX);
        s->AddItem("Eye", &eye, INI_VEC3);
        s->AddItem("Odd", &odd, 42);
        store.AddPartition("Board")->AddItem("Figures", &board);
    }
};
