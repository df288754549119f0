#pragma once

// Gives a test its own empty home folder, so that the per-user settings and
// preset folders start out absent, and restores the process's home after it.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

class FreshUserHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        home = juce::File::createTempFile ("home");
        ASSERT_TRUE (home.createDirectory().wasOk());
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ASSERT_EQ (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory),
                   home.getChildFile (".config"));
    }

    void TearDown() override
    {
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File home;

private:
    juce::String previousHome;
};
