// The shared gameplay fixture (see GameplayTestSupport.h).
#include "GameplayTestSupport.h"

#include <cstdlib>
#include <random>

namespace gameplay_test {

void GameplayTest::SetUp() {
    std::random_device rd;
    dataDir_ = std::filesystem::temp_directory_path() /
               ("corvelle_gameplay_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir_);
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setDataFolder(dataDir_.string());

    const char* res = std::getenv("CORVELLE_RESOURCES");
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(res ? res : CORVELLE_RES_DIR);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");

    CJavaHelper::setTransport(&host_);
    SongManager::getInstance()->setIsNotesPreloaded(true);
    GameData::getInstance()->setBlockUnitWidth(kCellW);
    GameData::getInstance()->setBlockUnitHeight(kCellH);
    GameData::getInstance()->setBlockMoveSpeed(0.0f);

    scene_ = engine::Scene::create();
    // Below every tile: stands in for the field's own listener.
    auto* catchAll = engine::EventListenerTouchOneByOne::create();
    catchAll->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        ++fieldTouches_;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        catchAll, 1);
    catchAll->retain();
    catchAll_ = catchAll;
    engine::Director::getInstance()->runWithScene(scene_);
    app_.step(1);
}

void GameplayTest::TearDown() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(catchAll_);
    catchAll_->release();
    CJavaHelper::setTransport(nullptr);
    engine::UserDefault::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

BlockRow* GameplayTest::placeInRow(BlockNode* tile, int column, float y, BLOCK_TYPE rowType) {
    auto* row = BlockRow::create(rowType);
    row->setContentSize(engine::Size(kCellW, tile->getContentSize().height));
    row->setPositionY(y);
    tile->setColIndex(column);
    row->addBlock(tile);
    scene_->addChild(row);
    return row;
}

void GameplayTest::tap(const engine::Vec2& point) {
    app_.touchDown(0, point);
    app_.step(1);
    app_.touchUp(0, point);
    app_.step(1);
}

}  // namespace gameplay_test
