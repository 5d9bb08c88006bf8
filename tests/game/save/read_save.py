#!/usr/bin/python3
"""Reads a save folder with public tools alone: the openssl command, Python's lz4 and msgpack.

Usage: read_save.py SAVE_FOLDER [KEY_HEX IV_HEX]

Checks that each of the sixteen files holds its record in the documented form (the keys of a map in their order, the
length of an array, an LZ4 block or none), and prints one JSON object: for each file, its record with the maps' keys
as text. Any difference is printed on standard error and ends the program with 1.
"""
import json
import subprocess
import sys

import lz4.block
import msgpack

DEFAULT_KEY = b"q7wm2xk9vd4hz1pn".hex()
DEFAULT_IV = b"m3ke8vq0zt5wr6yj".hex()
LZ4_EXTENSION = 99
HEADER_SIZE = 11

# File: (record, keys of the map in their order, or the length of the array; whether the body is never compressed).
FILES = {
    "d1050.dat": ("Player", [
        "MigratePassCode", "MigrateOperation", "DLResMode", "MailReceiveHideData", "MailReceiveShowData",
        "MailSendedFriendCodeList", "MailSendedTimeStamp", "MailReceiveHollinFriendTimeStamp", "FriendMaxNum",
        "FriendHollinCharacterList", "LastIgnoreReadNoticeTimeStamp", "LatestWelcomeBackTime", "LatestLoginTime",
        "LastBeforeWelcomeBackLoginTime", "version", "mSaveTimeStamp", "Uuid", "FriendCode", "SupportID", "AppName",
        "mMaxCityID", "mMaxCityIDNight", "mTermsOfServiceVersion", "mGDPRAdVersion", "UserName", "Country", "StartTime",
        "TutorialFlag", "OtherFlag", "PuzzlePieceTutorialFlag", "RenounceFlag", "mCurrentCityID", "mCurrentStageID",
        "mLastStageID", "mCurrentTimeZone", "mLatestClearStageID", "mLatestNightClearStageID", "mLastPlayNightStageID",
        "mLastPlayCityID", "mLastPlayTimeZone", "mTotalPlayNum", "mUsePartnerID", "mUsePlayerIconID",
        "mRecommendPhotographID", "mCurrentStarTrunkIndex", "mCurrentJorvelStarTrunkIndex", "mStatsPlayCnt",
        "mLosePlayCnt"], False),
    "d1010.dat": ("Item", [
        "mIsInfinityLifeState", "version", "mSaveTimeStamp", "MaxNormalLifeCount", "MaxExtendLifeCount",
        "NormalLifeCount", "ExtendLifeCount", "OldestLifeUseTime", "mItemInventry", "mInfilintyLifeExpireDate",
        "mInfilintyLifeReminingPlayTime", "mPaidCoinList", "mItemDeadlineDict", "mDeadlineItemRecList",
        "mLockSouvenirBoxList", "mItemGetTimeDict"], False),
    "d1020.dat": ("MissionSaves", 9, False),
    "d1030.dat": ("CitySaves", 5, False),
    "d1040.dat": ("StageSaves", 3, False),
    "d1060.dat": ("Option", [
        "Gpgsid", "version", "mSaveTimeStamp", "mGpgsName", "mReviewCheckVersion", "mReviewCheckCount",
        "SettingFlag"], False),
    "d1070.dat": ("Ad", 15, True),
    "d1080.dat": ("StoryDemoSaves", 7, False),
    "d1090.dat": ("PhotographSave", 9, False),
    "d1100.dat": ("Shop", [
        "version", "mSaveTimeStamp", "age", "ageselectmonth", "currentmonth", "monthpurchase", "mSaleInfoDict",
        "mPoppedTime", "mDailyInfo", "mPartnerBadgeList", "mCampaignDict", "mVipInfo", "aheadmonths"], False),
    "d1110.dat": ("JorvelModeSaves", [
        "IsOpen", "EnterTime", "mRankingStarted", "mRankingEndTime", "mRankingRewardEndTime", "version",
        "mSaveTimeStamp", "mClearCount", "mPrevPlayCount", "mStatsPlayCnt_R", "mLosePlayCnt_R", "mTotalGetStarCount",
        "mChallengeStage", "mLastStages", "mJorvelModeRankingVersion", "mNoneIconPlayNum", "mRankingRewardID",
        "mRankingCount", "mRankingStartPoint", "mRankingMyRank", "mRankingLastMyRank", "mRankingPlayNum", "mFlag",
        "mOpponents"], False),
    "d1120.dat": ("CoonectionSaves", 9, False),
    "d1130.dat": ("EventSaves", 6, False),
    "d1140.dat": ("ActRecord", [
        "version", "mSaveTimeStamp", "mBuyDict", "mPurchaseLog", "mPurchaseAmount", "mPurchaseCount",
        "mCoinConsumeLog", "mCoinConsumeAmount", "mCoinConsumeCount", "mItemConsumeDict", "mItemConsumeLog",
        "mStagePlayLog", "mProgressLog", "mGetPartnerLog"], False),
    "d1150.dat": ("OrvoEngineSaves", 2, True),
    "d2000.dat": ("ActiionLogSaves", 29, False),
}


def decrypt(path, key, iv):
    return subprocess.run(["openssl", "enc", "-d", "-aes-128-cbc", "-K", key, "-iv", iv, "-in", path],
                          check=True, capture_output=True).stdout


def unwrap(body):
    """The body's MessagePack, and whether it came in an LZ4 block."""
    if body[:1] != b"\xc9" or body[5:6] != bytes([LZ4_EXTENSION]):
        return body, False
    declared = int.from_bytes(body[7:11], "big")
    return lz4.block.decompress(body[HEADER_SIZE:], uncompressed_size=declared), True


def readable(value):
    """The value with text keys and no bytes, for JSON."""
    if isinstance(value, dict):
        return {str(key): readable(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [readable(item) for item in value]
    if isinstance(value, msgpack.Timestamp):
        return value.to_unix()
    if isinstance(value, msgpack.ExtType):
        return {"ext": value.code, "data": value.data.hex()}
    if isinstance(value, bytes):
        return value.hex()
    return value


def check(name, record, form, plain, packed):
    problems = []
    if plain and packed:
        problems.append(f"{name}: compressed, though its body is plain")
    if isinstance(form, list):
        if not isinstance(record, dict):
            problems.append(f"{name}: not a map")
        elif list(record) != form:
            problems.append(f"{name}: keys {list(record)}")
    elif not isinstance(record, list) or len(record) != form:
        problems.append(f"{name}: not an array of {form}")
    return problems


def main():
    folder = sys.argv[1]
    key, iv = (sys.argv[2], sys.argv[3]) if len(sys.argv) == 4 else (DEFAULT_KEY, DEFAULT_IV)
    result, problems = {}, []
    for name, (record_name, form, plain) in FILES.items():
        body, packed = unwrap(decrypt(f"{folder}/{name}", key, iv))
        record = msgpack.unpackb(body, strict_map_key=False, raw=False)
        problems += check(name, record, form, plain, packed)
        result[record_name] = readable(record)
    print("\n".join(problems), file=sys.stderr)
    print(json.dumps(result))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
