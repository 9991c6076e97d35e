#!/usr/bin/env python3
"""Writes old_form.rms: a save image of two profiles whose player records are
in the earlier text form (clocks as their low 32 bits, slashes where
backslashes were). Run from this folder; the tests read the file it writes."""
import struct

HEADER_SIZE = 308
PROFILE_SIZE = 40772
CHUNK_TAG = 0x43484E4B  # "KNHC"
BLOCK_ID = 0x56575343


def chunk(payload):
    return struct.pack("<II", CHUNK_TAG, 8 + len(payload)) + payload


def empty_block():
    return struct.pack("<IIII", CHUNK_TAG, 16, BLOCK_ID, 0)


def profile(name):
    record = bytearray(PROFILE_SIZE)
    for offset, text in ((0, name), (250, b"english"), (500, b"old town")):
        record[offset:offset + len(text)] = text
    return bytes(record)


def record(text):
    data = text.encode()
    return struct.pack("<III", 0x69696C6B, 1, len(data)) + data


FIRST = """UserData =
{
\tm_ShouldReplayTutorials = 0,
\tm_ShouldAutoPath = 1,
\tm_IsBorderless = 0,
\tm_DesiredWith = 1280,
\tm_DesiredHeight = 720,
\tm_Suit = 2,
\tm_ProfileImg = "profile_avatar03",
\tCurrentLives = 4,
\tMaxLives = 5,
\tLastVisitedLevel = 3,
\tPlayTime = 3600.250000,
\tSpellChargeC = 2,
\tRowBundleC = 0,
\tBombBundleC = 1,
\tWildBundleC = 0,
\tTurnsBundleC = 3,
\tCurrentDayDG = 1,
\tTurnsLeftDG = 2,
\tPlayerGender = 0,
\tTimeAccumulator = 86500,
\tLivesAccumulator = 120,
\tQuestAccumulator = 4294967196,
\tLastIapAccumulator = 4294966696,
\tGiftsAccumulator = 50,
\tLifeCacheAccumulator = 60,
\tWasMailboxOpened = 0,
\tAgeGateActivated = 0,
\tDeviceID = "C:/Users/old/\\"dev\\"",
\tTotalLevelSuccesses = 3,
\tTotalStars = 7,
\tTotalLevelFails = 1,
\tContiniousLevelFails = 0,
\tCsRequestCounter = 0,
\tActiveSpells =
\t{
\t\t{
\t\t\tID = 2,
\t\t\tStr = "ember_row",
\t\t},
\t},
\tTutorialsState =
\t{
\t},
\tIsSyncronizedWithDB = 1,
\tAllowFacebook = 0,
\tAllowGpgs = 0,
\tActivatedDG = 1,
\tAllowNotifications = 0,
\tRequiresResetDB = 0,
\tLogVerbose = 0,
\tServerSaveTimestampFb = 0,
\tServerSaveTimestampId = 0,
\tLastUpdate = 1799990000,
\tIsRated = 0,
\tWasIapMade = 0,
\tWasFacebookActivated = 0,
\tCanShowRating = 0,
\tRatingAccumulator = 900,
\tInstallationGuid = "",
\tLanguageOverride = "german",
\tSessionCounter = 9,
\tAdAccumulator = 0,
\tCanPublishFacebook = 1,
\tNotifiedInstall = 0,
\tLifeReceiveCache =
\t{
\t},
\tLifeSendCache =
\t{
\t},
\tLifeRequestSendCache =
\t{
\t},
\tLocalNotification_0 = 1,
\tLocalNotification_1 = 1,
\tLocalNotification_2 = 0,
\tLocalNotification_3 = 1,
\tLocalNotification_4 = 1,
\tGateKeyCache =
\t{
\t},
\tLevelOvertakeCache =
\t{
\t},
\tInviteFriendLivesCache =
\t{
\t},
\tClaimedInviteRewards =
\t{
\t},
\tNotifiedInviteRewards =
\t{
\t},
\tInviteLivesUnclaimed =
\t{
\t},
\tGates =
\t{
\t},
\tMessages =
\t{
\t},
\tTriggeredCutscenes =
\t{
\t\t{
\t\t\tID = 1,
\t\t},
\t},
\tTriggeredTutorials =
\t{
\t},
\tUnlockedRegions =
\t{
\t\t{
\t\t\tID = 1,
\t\t},
\t},
\tRewards =
\t{
\t},
\tMapOvertakeCache =
\t{
\t},
\tLevels =
\t{
\t\t{
\t\t\tState = 4,
\t\t\tHighscore = 1500,
\t\t\tLevelID = 1,
\t\t\tFailedAttemptsC = 0,
\t\t\tSuccessAttemptsC = 1,
\t\t\tIsSyncronizedWithDB = 1,
\t\t},
\t\t{
\t\t\tState = 3,
\t\t\tHighscore = 800,
\t\t\tLevelID = 2,
\t\t\tFailedAttemptsC = 1,
\t\t\tSuccessAttemptsC = 2,
\t\t\tIsSyncronizedWithDB = 1,
\t\t},
\t},
\tCardsDG =
\t{
\t},
\tUnclaimedBonusesDG =
\t{
\t},
}
"""

SECOND = """UserData =
{
\tm_ProfileImg = "profile_avatar02",
\tTotalStars = 2,
\tLastUpdate = 1799999000,
\tLevels =
\t{
\t\t{
\t\t\tState = 2,
\t\t\tHighscore = 10,
\t\t\tLevelID = 1,
\t\t\tSuccessAttemptsC = 1,
\t\t},
\t},
}
"""

EMPTY = "UserData =\n{\n}\n"


def image():
    header = bytearray(HEADER_SIZE)
    struct.pack_into("<II", header, 0, 0x56575346, 136)
    struct.pack_into("<I", header, 16, 0xA)  # full screen, notifications
    struct.pack_into("<fff", header, 36, 80.0, 60.0, 100.0)
    header[48:55] = b"english"
    struct.pack_into("<ii", header, 300, 2, 1)
    out = struct.pack("<II", HEADER_SIZE, PROFILE_SIZE) + bytes(header)
    for name in (b"Old Hand", b"Second"):
        out += chunk(profile(name) + empty_block())
    out += empty_block()
    out += chunk(struct.pack("<I", 1799999500))
    for text in (FIRST, SECOND) + (EMPTY,) * 5:
        out += record(text)
    data = bytearray(out)
    h = 17
    for b in data:
        h = ((h * 65599) & 0xFFFFFFFF) ^ b
    struct.pack_into("<I", data, 20, h)
    return bytes(data)


with open("old_form.rms", "wb") as f:
    f.write(image())
