// Short and long message texts for the library's and Tunnix's codes, in English and Japanese.
#include "MessageTable.h"

#include "VOK_Errors.h"

namespace tunnix {

namespace {

struct Entry {
    std::int32_t code;
    const char *enShort;
    const char *enLong;
    const char *jaShort;
    const char *jaLong;
};

const Entry kEntries[] = {
    {VOK_kErrAccessor, "Communication error",
     "The printer I/O program could not be started or stopped answering.", "通信エラー",
     "プリンタ入出力プログラムを起動できないか、応答がありません。"},
    {VOK_kErrParam, "Invalid parameter",
     "An invalid parameter was passed to the printer I/O service.", "パラメータエラー",
     "プリンタ入出力サービスに不正なパラメータが渡されました。"},
    {VOK_kErrMemFull, "Not enough memory", "There is not enough memory to complete the operation.",
     "メモリ不足", "処理を完了するためのメモリが不足しています。"},
    {VOK_kErrKeyNotFound, "Information missing",
     "The printer's answer lacks a required item of information.", "情報がありません",
     "プリンタの応答に必要な情報が含まれていません。"},
    {VOK_kErrUnknownKind, "Ticket entry missing", "The ticket has no entry of the requested kind.",
     "チケットの項目がありません", "チケットに要求された種類の項目がありません。"},
    {VOK_kErrMergeEmpty, "Ticket merge failed",
     "The printer's answer could not be merged into the ticket.", "チケットを結合できません",
     "プリンタの応答をチケットに結合できませんでした。"},
    {VOK_kErrTicketFailed, "Invalid request", "The request could not be read.", "不正な要求",
     "要求を読み取れませんでした。"},
    {VOK_kErrPrinterNotFound, "Printer not found",
     "The printer cannot be found or does not answer. Check that it is on and connected.",
     "プリンタが見つかりません",
     "プリンタが見つからないか、応答がありません。電源と接続を確認してください。"},
    {VOK_kErrCommunication, "Communication failed", "Communication with the printer failed.",
     "通信に失敗しました", "プリンタとの通信に失敗しました。"},
    {VOK_kErrShownDiskFull, "Disk full", "There is not enough free space on the disk.",
     "ディスクがいっぱいです", "ディスクの空き容量が不足しています。"},
    {VOK_kErrShownFileNotFound, "File not found", "The file cannot be found.",
     "ファイルが見つかりません", "ファイルが見つかりません。"},
    {VOK_kErrShownPrinterBusy, "Printer in use", "The printer is in use. Try again later.",
     "プリンタは使用中です", "プリンタは使用中です。しばらくしてからもう一度お試しください。"},
    {VOK_kErrShownNotCompleted, "Operation not completed", "The operation could not be completed.",
     "処理を完了できません", "処理を完了できませんでした。"},
    {VOK_kErrNoCupsQueue, "No print queue",
     "The printer has no print queue in CUPS, so it cannot become the default printer.",
     "プリンタキューがありません",
     "このプリンタにはCUPSのプリンタキューがないため、デフォルトのプリンタにできません。"},
    {VOK_kErrLoginItemNotSaved, "Login item not saved", "The login item could not be saved.",
     "ログイン項目を保存できません", "ログイン項目を保存できませんでした。"},
    {VOK_kErrCertificateNotTrusted, "Printer certificate not trusted",
     "The printer's TLS certificate is not trusted: it changed since it was trusted, it "
     "expired, or the CUPS settings do not trust it. The printer was not contacted. If the "
     "certificate is the printer's own, trust it with quenta trust.",
     "プリンタの証明書を信頼できません",
     "プリンタのTLS証明書が以前と異なるか、期限切れか、CUPSの設定で信頼されていないため、"
     "プリンタに接続しませんでした。プリンタ自身の証明書であれば quenta trust "
     "で信頼してください。"},
    {VOK_kErrUsbAccessDenied, "No permission to open the USB printer",
     "This user may not open the USB printer's device. Install the udev rule "
     "70-brivo-printers.rules (it comes with the package), or add the user to the group lp, "
     "then connect the printer again.",
     "USBプリンタを開く権限がありません",
     "このユーザーにはUSBプリンタのデバイスを開く権限がありません。udevルール "
     "70-brivo-printers.rules をインストールするか、ユーザーを lp グループに追加してから、"
     "プリンタを接続し直してください。"},
    {VOK_kErrPrinterError, "Printer error",
     "The printer reported an error. Check the printer's display.", "プリンタエラー",
     "プリンタがエラーを報告しました。プリンタの表示を確認してください。"},
    {VOK_kErrBadArgument, "Invalid argument", "An argument or index is invalid.", "引数エラー",
     "引数またはインデックスが不正です。"},
    {VOK_kErrCannotMake, "Cannot create object", "A text or object could not be created.",
     "オブジェクトを作成できません", "文字列またはオブジェクトを作成できませんでした。"},
    {VOK_kErrAgencyJobOpen, "Cannot start job", "The print job could not be started.",
     "ジョブを開始できません", "印刷ジョブを開始できませんでした。"},
    {VOK_kErrAgencyJobSend, "Cannot send data", "The data could not be sent to the printer.",
     "データを送信できません", "プリンタにデータを送信できませんでした。"},
    {VOK_kErrAgencyJobClose, "Cannot end job", "The print job could not be ended.",
     "ジョブを終了できません", "印刷ジョブを終了できませんでした。"},
};

} // namespace

Language MessageTable::languageFromName(const std::string &name) {
    return name.rfind("ja", 0) == 0 ? Language::Japanese : Language::English;
}

MessageText MessageTable::lookUp(std::int32_t code, Language language) {
    for (const auto &e : kEntries) {
        if (e.code == code) {
            if (language == Language::Japanese) {
                return {e.jaShort, e.jaLong, true};
            }
            return {e.enShort, e.enLong, true};
        }
    }
    const std::string number = std::to_string(code);
    if (language == Language::Japanese) {
        return {"エラー", "エラーが発生しました（コード " + number + "）。", false};
    }
    return {"Error", "An error occurred (code " + number + ").", false};
}

} // namespace tunnix
